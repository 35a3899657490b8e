// SPDX-License-Identifier: MIT
#pragma once
// The kinds of component a form definition may make, by class name.

#include "TComponent.h"

#include <string_view>

// A new component of the named class, owned by owner; nullptr for a class
// that is not registered.
TComponent* createComponent(std::string_view className, TComponent* owner);
