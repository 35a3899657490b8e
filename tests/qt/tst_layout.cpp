// SPDX-License-Identifier: MIT
// The window as a person sees it: the real form definition laid out at the
// design resolution, scaled to others, and the window's font, colour, icon,
// tab order and status line.

#include "DesignLayout.h"
#include "FormBuilder.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QFontInfo>
#include <QIcon>
#include <QStatusBar>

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
        QCOMPARE(shown->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
        QVERIFY(shown->autoFillBackground());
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

    // The window as it opens at each resolution: every control inside the
    // client area, no two of the labels, edits, bulb and status line on top
    // of each other, the bulb whole at 52 x 54 with both pictures in one
    // place. At 120 dpi and below the window keeps its stored size; above,
    // its client area grows with the layout while the frame (here the
    // offscreen platform's, 4 x 4) keeps its size.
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

        const TControl* placed[] = { form->Label1, form->Label2, form->Label3, form->Edit1, form->Edit2, form->Edit3,
            form->Image1, form->StatusBar1 };
        for (const TControl* each : placed) {
            QRect rect = widget(*each)->geometry();
            QVERIFY2(shown->rect().contains(rect), each->Name.c_str());
            for (const TControl* other : placed) {
                if (other != each)
                    QVERIFY2(!rect.intersects(widget(*other)->geometry()), (each->Name + " on " + other->Name).c_str());
            }
        }
        QCOMPARE(widget(*form->Image1)->size(), QSize(52, 54));
        QCOMPARE(widget(*form->Image2)->geometry(), widget(*form->Image1)->geometry());
        // The status line keeps its full width along the bottom edge.
        QCOMPARE(widget(*form->StatusBar1)->geometry().bottomRight(), shown->rect().bottomRight());
        QCOMPARE(widget(*form->StatusBar1)->width(), shown->width());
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
