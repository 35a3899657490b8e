// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, stored as MAINICON in PNG.

#include <QIcon>

// The icon read from its PNG bytes, or a null icon when they are not a PNG.
QIcon programIcon();
