#include "HeadlessBackend.h"
