#pragma once
// Data built into the program: form definitions (stored under their form's
// class name) and pictures (under their file name).

#include "SysUtils.h"

// Throws Exception when nothing is stored under the name.
std::string loadResource(std::string_view name);
