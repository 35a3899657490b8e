// SPDX-License-Identifier: MIT
#include "QtFont.h"
#include "QtText.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>

namespace {

void substituteMissingFonts()
{
    // "MS Sans Serif" is not on this system, and the font matcher's own choice
    // (DejaVu Sans) is wide enough to clip the labels' captions. Liberation Sans
    // has Arial's metrics: at 14 pixels its text is 16 pixels high, as the
    // layout was made for.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
}

} // namespace

QFont toQFont(const TFont& font)
{
    substituteMissingFonts();
    QFont result(toQString(font.Name));
    if (font.Height < 0) {
        result.setPixelSize(-font.Height);
    } else if (font.Height > 0) {
        // A positive height is the whole cell's: find the characters' size that fills it.
        QFont probe = result;
        probe.setPixelSize(100);
        QFontMetricsF metrics(probe);
        result.setPixelSize(std::max(1, qRound(font.Height * 100 / (metrics.ascent() + metrics.descent()))));
    }
    return result;
}

QFont systemFont(const char* widgetClass, int pixelsPerInch)
{
    QFont font = QApplication::font(widgetClass);
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * pixelsPerInch / 72)));
    return font;
}
