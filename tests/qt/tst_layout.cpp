// SPDX-License-Identifier: MIT
// The window as a person sees it: the real form definition laid out at the
// design resolution, scaled to others, in frames of every size, and the
// window's font, colours, icon, tab order and status line.

#include "DesignLayout.h"
#include "FormBuilder.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "qt/QtClientArea.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The window's outer size at every resolution.
const QSize kOuterSize(380, 164);

// The form read and built as on a screen of the given resolution.
std::unique_ptr<TForm1> formAt(int pixelsPerInch)
{
    std::unique_ptr<TForm1> form(new TForm1(nullptr));
    buildForm(*form, backend::loadResource("TForm1"), pixelsPerInch);
    return form;
}

QRect bounds(const TControl& control)
{
    return QRect(control.Left, control.Top, control.Width, control.Height);
}

QWidget* widget(const TControl& control)
{
    return static_cast<QWidget*>(control.Handle());
}

QWidget* window(const TForm& form)
{
    return static_cast<QWidget*>(form.Handle());
}

QRect rectOf(const backend::Bounds& bounds)
{
    return QRect(bounds.left, bounds.top, bounds.width, bounds.height);
}

// Every control inside the window's client area, no two of the labels,
// edits, bulb and status line on top of each other, the bulb whole at
// 52 x 54 with both pictures in one place, the status line along the bottom
// edge at its full width.
void verifyEverythingFits(const TForm1& form)
{
    const QWidget* shown = window(form);
    const TControl* placed[]
        = { form.Label1, form.Label2, form.Label3, form.Edit1, form.Edit2, form.Edit3, form.Image1, form.StatusBar1 };
    for (const TControl* each : placed) {
        QRect rect = widget(*each)->geometry();
        QVERIFY2(shown->rect().contains(rect), each->Name.c_str());
        for (const TControl* other : placed) {
            if (other != each)
                QVERIFY2(!rect.intersects(widget(*other)->geometry()), (each->Name + " on " + other->Name).c_str());
        }
    }
    QCOMPARE(widget(*form.Image1)->size(), QSize(52, 54));
    QCOMPARE(widget(*form.Image2)->geometry(), widget(*form.Image1)->geometry());
    QCOMPARE(widget(*form.StatusBar1)->geometry().bottomRight(), shown->rect().bottomRight());
    QCOMPARE(widget(*form.StatusBar1)->width(), shown->width());
}

// A desktop's colour scheme as Qt's palette holds it, its text in an
// inactive window as given.
QPalette scheme(QColor window, QColor button, QColor base, QColor text, QColor inactiveText)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, inactiveText);
    return palette;
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(QColor a, QColor b)
{
    auto luminance = [](QColor colour) {
        auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of a pixel of the status line's text, in its first
// 120 pixels, against the line's ground.
double statusTextContrast(const QImage& drawn, const QRect& line)
{
    const QColor ground = drawn.pixelColor(line.left() + line.width() / 2, line.center().y());
    double best = 1;
    for (int x = line.left(); x < line.left() + 120; ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y)
            best = std::max(best, contrast(drawn.pixelColor(x, y), ground));
    }
    return best;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    void designLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        for (const StoredPlace& stored : kDesign)
            QTest::newRow(stored.name) << QString::fromLatin1(stored.name) << rectOf(stored.bounds);
    }
    void designLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        auto form = formAt(120);
        TControl* placed = control(*form, name.toStdString());
        QVERIFY(placed);
        // A label is as stored, or as wide as its caption's characters where
        // the screen's font draws them wider (Liberation Sans, standing in
        // for the stored font, needs a pixel more for "Local Port:").
        if (const auto* label = dynamic_cast<const TLabel*>(placed)) {
            QString caption = QString::fromLatin1(label->Caption.get());
            while (caption.endsWith(QLatin1Char(' ')))
                caption.chop(1);
            const QFontMetricsF drawn(widget(*placed)->font());
            rect.setWidth(std::max(rect.width(), static_cast<int>(std::ceil(drawn.horizontalAdvance(caption)))));
        }
        QCOMPARE(bounds(*placed), rect);
        // The status line's widget keeps to the window's bottom edge instead.
        if (name != QLatin1String("StatusBar1"))
            QCOMPARE(widget(*placed)->geometry(), rect);
    }

    void windowAtTheDesignResolution()
    {
        auto form = formAt(120);
        QCOMPARE(form->Font.Height, -14);
        QCOMPARE(form->TextHeight, 16);
        QCOMPARE(backend::textExtent(form->Font, "0").height, 16);

        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->frameGeometry(), QRect(QPoint(192, 107), kOuterSize));
        QCOMPARE(shown->windowTitle(), QString::fromLatin1(kCaption));

        // The edits draw the substitute of the form's font at its size.
        QFontInfo font(widget(*form->Edit2)->font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(font.pixelSize(), 14);
        QVERIFY(shown->windowIcon().availableSizes().contains(QSize(32, 32)));

        // The unlit bulb shows, the lit one waits under it.
        QVERIFY(widget(*form->Image1)->isVisible());
        QVERIFY(!widget(*form->Image2)->isVisible());
    }

    void scaledToTheScreen_data()
    {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<int>("textHeight");
        QTest::newRow("96 dpi") << 96 << -11 << 13;
        QTest::newRow("120 dpi") << 120 << -14 << 16;
        QTest::newRow("144 dpi") << 144 << -17 << 20;
        QTest::newRow("192 dpi") << 192 << -22 << 25;
    }
    void scaledToTheScreen()
    {
        QFETCH(int, pixelsPerInch);
        QFETCH(int, fontHeight);
        QFETCH(int, textHeight);
        auto form = formAt(pixelsPerInch);
        QCOMPARE(form->PixelsPerInch, pixelsPerInch);
        QCOMPARE(form->Font.Height, fontHeight);
        QCOMPARE(form->TextHeight, textHeight);
        QCOMPARE(QSize(form->Width, form->Height), kOuterSize);
        // A larger layout grows the client area by as much; a smaller one keeps it.
        QCOMPARE(form->ClientGrowth.numerator, textHeight > 16 ? textHeight : 1);
        QCOMPARE(form->ClientGrowth.denominator, textHeight > 16 ? 16 : 1);

        // Every control moves with the text height, together.
        for (const StoredPlace& stored : kDesign) {
            TControl* placed = control(*form, stored.name);
            QCOMPARE(placed->Left, qRound(stored.bounds.left * textHeight / 16.0));
            QCOMPARE(placed->Top, qRound(stored.bounds.top * textHeight / 16.0));
            if (stored.name != std::string("StatusBar1"))
                QCOMPARE(widget(*placed)->geometry(), bounds(*placed));
        }
        // The pictures are never scaled and lie exactly on top of each other.
        QCOMPARE(bounds(*form->Image1).size(), QSize(52, 54));
        QCOMPARE(bounds(*form->Image2), bounds(*form->Image1));
        // A caption ends before its edit begins; each edit holds a line of text
        // and the rows do not overlap.
        const std::pair<TLabel*, TEdit*> rows[]
            = { { form->Label1, form->Edit1 }, { form->Label2, form->Edit2 }, { form->Label3, form->Edit3 } };
        for (auto [label, edit] : rows) {
            QVERIFY2(label->Left + label->Width <= edit->Left, label->Name.c_str());
            QVERIFY(label->Height >= textHeight);
            QVERIFY(edit->Height > textHeight);
        }
        QVERIFY(form->Edit1->Top + form->Edit1->Height <= form->Edit2->Top);
        QVERIFY(form->Edit2->Top + form->Edit2->Height <= form->Edit3->Top);
        QVERIFY(form->Edit1->Left + form->Edit1->Width <= form->Image1->Left);
    }

    // The window as it opens at each resolution. At 120 dpi and below the
    // window keeps its stored size; above, its client area grows with the
    // layout while the frame (here the offscreen platform's, 4 x 4) keeps its
    // size.
    void everythingFitsTheWindow_data()
    {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<QSize>("client");
        QTest::newRow("96 dpi") << 96 << QSize(376, 160);
        QTest::newRow("120 dpi") << 120 << QSize(376, 160);
        QTest::newRow("144 dpi") << 144 << QSize(470, 200); // 20/16 of it
        QTest::newRow("192 dpi") << 192 << QSize(588, 250); // 25/16 of it
    }
    void everythingFitsTheWindow()
    {
        QFETCH(int, pixelsPerInch);
        QFETCH(QSize, client);
        auto form = formAt(pixelsPerInch);
        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTRY_COMPARE(shown->size(), client);
        QCOMPARE(shown->frameGeometry().size() - shown->size(), kOuterSize - QSize(376, 160));
        QCOMPARE(shown->frameGeometry().topLeft(), QPoint(192, 107));
        verifyEverythingFits(*form);
    }

    // The client area that window managers' frames leave the real form: what
    // the frame leaves of 380 x 164, never less than the design's 372 x 129
    // grown with the layout, so the window grows where a frame is larger than
    // the design's. Each such client area holds every control.
    void framesNeverSqueezeTheLayout_data()
    {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("client");
        QTest::newRow("none yet") << 120 << QSize(0, 0) << QSize(380, 164);
        QTest::newRow("openbox") << 120 << QSize(2, 27) << QSize(378, 137);
        QTest::newRow("openbox, 144 dpi") << 144 << QSize(2, 27) << QSize(473, 171);
        // weston 14's Xwayland counts its drop shadow: 38, 38, 59 and 38.
        QTest::newRow("with a shadow") << 120 << QSize(76, 97) << QSize(372, 129);
        QTest::newRow("with a shadow, 96 dpi") << 96 << QSize(76, 97) << QSize(372, 129);
        QTest::newRow("with a shadow, 144 dpi") << 144 << QSize(76, 97) << QSize(465, 161);
        QTest::newRow("with a shadow, 192 dpi") << 192 << QSize(76, 97) << QSize(581, 202);
        // A thick title bar at 150 %, its sides thin: only the height is kept.
        QTest::newRow("thick title, 144 dpi") << 144 << QSize(4, 48) << QSize(470, 161);
    }
    void framesNeverSqueezeTheLayout()
    {
        QFETCH(int, pixelsPerInch);
        QFETCH(QSize, frame);
        QFETCH(QSize, client);
        auto form = formAt(pixelsPerInch);
        QCOMPARE(clientAreaInFrame(QSize(form->Width, form->Height), frame,
                     QSize(form->ClientWidth, form->ClientHeight), form->ClientGrowth),
            client);
        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->resize(client);
        QTRY_COMPARE(shown->size(), client);
        verifyEverythingFits(*form);
    }

    // The ground is the palette's Window colour, the dialog face of the
    // desktop's scheme, not its Button colour (white beside white fields in a
    // Breeze-like light scheme); the fields stand out on it and the status
    // line's text reads on it, as drawn, in an active window and in an
    // inactive one, where GTK's schemes give text a mid grey.
    void colourSchemes_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light, buttons paler than the face")
            << scheme(QColor(239, 240, 241), QColor(252, 252, 252), Qt::white, QColor(35, 38, 41), QColor(35, 38, 41));
        QTest::newRow("dark") << scheme(
            QColor(49, 54, 59), QColor(64, 69, 74), QColor(35, 38, 41), QColor(239, 240, 241), QColor(239, 240, 241));
        QTest::newRow("light, grey text when inactive") << scheme(
            QColor(250, 249, 248), QColor(250, 249, 248), QColor(250, 249, 248), Qt::black, QColor(146, 149, 149));
        QTest::newRow("dark, grey text when inactive")
            << scheme(QColor(50, 50, 50), QColor(50, 50, 50), QColor(50, 50, 50), Qt::white, QColor(145, 145, 144));
    }
    void colourSchemes()
    {
        QFETCH(QPalette, palette);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        auto form = formAt(120);
        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        form->StatusBar1->SimpleText = "2 bytes received!";
        auto* status = static_cast<QStatusBar*>(widget(*form->StatusBar1));
        QTRY_COMPARE(status->currentMessage(), QStringLiteral("2 bytes received!"));
        const QImage active = shown->grab().toImage();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!shown->isActiveWindow());
        const QImage inactive = shown->grab().toImage();
        QApplication::setPalette(before);

        for (const QImage& drawn : { active, inactive }) {
            QCOMPARE(drawn.pixelColor(4, 4), palette.color(QPalette::Window));
            const QRect field = widget(*form->Edit2)->geometry();
            QCOMPARE(drawn.pixelColor(field.center() + QPoint(60, 0)), palette.color(QPalette::Base));
            const double contrast = statusTextContrast(drawn, status->geometry());
            QVERIFY2(contrast >= 7, qPrintable(QStringLiteral("status text contrast %1").arg(contrast)));
        }
        QVERIFY(shown->autoFillBackground());
        // The scheme changed back under the open window: its ground and the
        // status line's text follow.
        QTRY_COMPARE(shown->grab().toImage().pixelColor(4, 4), before.color(QPalette::Window));
        QCOMPARE(status->palette().color(QPalette::Inactive, QPalette::WindowText),
            before.color(QPalette::Active, QPalette::WindowText));
    }

    void tabOrderRunsThroughTheEdits()
    {
        auto form = formAt(120);
        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        widget(*form->Edit1)->setFocus();
        const TEdit* order[] = { form->Edit2, form->Edit3, form->Edit1 };
        for (const TEdit* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), widget(*next));
        }
        for (TControl* other : { static_cast<TControl*>(form->Label1), static_cast<TControl*>(form->Image1),
                 static_cast<TControl*>(form->StatusBar1) })
            QCOMPARE(widget(*other)->focusPolicy(), Qt::NoFocus);
    }

    void statusLineFollowsTheWindow()
    {
        auto form = formAt(120);
        form->Show();
        QWidget* shown = window(*form);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QWidget* status = widget(*form->StatusBar1);
        QCOMPARE(status->geometry(), QRect(0, shown->height() - 19, shown->width(), 19));
        QVERIFY(static_cast<QStatusBar*>(status)->isSizeGripEnabled());

        shown->resize(500, 230);
        QTRY_COMPARE(status->geometry(), QRect(0, 230 - 19, 500, 19));
        // Nothing else moves.
        QCOMPARE(widget(*form->Edit1)->geometry(), QRect(79, 10, 208, 24));
        QCOMPARE(widget(*form->Image1)->geometry(), QRect(295, 30, 52, 54));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
