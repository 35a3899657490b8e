// SPDX-License-Identifier: MIT
#pragma once
// What the toolkit keeps for the windows it shows.

#include <string>

// The title setApplicationTitle gave, in UTF-8: a shown window's short name
// in the task bar.
const std::string& taskBarTitle();
