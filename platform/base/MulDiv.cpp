// SPDX-License-Identifier: MIT
#include "MulDiv.h"

#include <cstdint>

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return number;
    std::int64_t product = std::int64_t { number } * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    // Half the divisor is added to the magnitude: 5 * 3 / 2 gives (15 + 1) / 2 = 8, and -5 in its
    // place gives -8.
    std::int64_t half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}
