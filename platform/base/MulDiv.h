// SPDX-License-Identifier: MIT
#pragma once
// The one rounding of every scaled size: the core's scaling of a layout and a
// backend's growth of a window's client area round alike.

// number * numerator / denominator, rounded to the nearest whole number, halves
// away from zero; the number itself for a denominator of 0.
int mulDiv(int number, int numerator, int denominator);
