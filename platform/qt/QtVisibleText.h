// SPDX-License-Identifier: MIT
#pragma once
// What an edit shows of a text the program set, in the toolkit's terms: which
// control pictures its font draws, found by laying them out, and the text
// with its control bytes made visible.

#include "VisibleText.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>

// Whether text in the font draws the character: in the font itself or in the
// font the toolkit falls back to for it, as it lays the character out.
inline bool drawsCharacter(const QFont& font, char16_t character)
{
    QTextLayout layout(QString(QChar(character)), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [&](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return run.rawFont().supportsCharacter(QChar(character)) && !glyphs.isEmpty()
            && std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
    });
}

// The control pictures that text in the font draws, never as an empty box.
inline ControlPictures controlPicturesOf(const QFont& font)
{
    return ControlPictures([font](char16_t picture) { return drawsCharacter(font, picture); });
}

// A text the program set, as an edit in a font with those pictures shows it.
inline QString toVisibleQString(std::string_view text, const ControlPictures& pictures)
{
    thread_local std::u16string units;
    visibleText(text, pictures, units);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}
