// SPDX-License-Identifier: MIT
#include "QtClientArea.h"

#include "MulDiv.h"

QSize clientAreaInFrame(QSize outer, QSize frame, QSize designClient, backend::Ratio growth)
{
    // Per dimension: outer 400 less frame 76 leaves 324; a design of 340 wins, and 3/2 gives 510.
    const QSize left = (outer - frame).expandedTo(designClient);
    return QSize(mulDiv(left.width(), growth.numerator, growth.denominator),
        mulDiv(left.height(), growth.numerator, growth.denominator));
}
