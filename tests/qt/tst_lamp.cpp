// SPDX-License-Identifier: MIT
// The real form, from its real definition, fed real datagrams over loopback.
// It listens on a free port rather than the stored 4000, so that it runs
// beside anything that holds 4000 and needs no network namespace (nor root).

#include "DatagramCases.h"
#include "TestSupport.h"
#include "UdpSender.h"
#include "Unit1.h"
#include "qt/QtVisibleText.h"

#include <QClipboard>
#include <QEventLoop>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>

using namespace std::string_literals;

namespace {

const int kPort = freeUdpPort();

QLineEdit* lineEdit(TEdit* edit)
{
    return static_cast<QLineEdit*>(edit->Handle());
}

QString widgetText(TEdit* edit)
{
    return lineEdit(edit)->text();
}

// A text the program set, as the edit shows it: control bytes as symbols.
QString shownIn(TEdit* edit, const std::string& text)
{
    return toVisibleQString(text, controlPicturesOf(lineEdit(edit)->font()));
}

// Nothing on screen that draws nothing or breaks the line.
bool allVisible(const QString& text)
{
    return std::none_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); });
}

QWidget* widget(TControl* control)
{
    return static_cast<QWidget*>(control->Handle());
}

} // namespace

class TestLamp : public QObject {
    Q_OBJECT

private:
    int m_handled = 0;
    UdpSender m_sender { "127.0.0.1" };

    // Sends one datagram and waits until the form has handled it.
    void deliver(const std::string& payload, const UdpSender& from, int port = kPort)
    {
        int before = m_handled;
        QVERIFY(from.send(payload, port));
        QTRY_COMPARE_WITH_TIMEOUT(m_handled, before + 1, 5000);
    }
    void deliver(const std::string& payload) { deliver(payload, m_sender); }

    bool lit() const
    {
        // Exactly one of the two pictures shows at any time.
        return Form1->Image2->Visible && !Form1->Image1->Visible;
    }

private slots:
    void initTestCase()
    {
        Application->Initialize();
        Application->CreateForm(Form1, definitionWith("\"4000\"", '"' + std::to_string(kPort) + '"'));
        QVERIFY(Form1);
        // Count what the real handler has handled, to know when to look.
        TOnReceive handler = Form1->NMUDP1->OnDataReceived;
        Form1->NMUDP1->OnDataReceived = [this, handler](TComponent* s, int n, AnsiString ip, int port) {
            handler(s, n, std::move(ip), port);
            ++m_handled;
        };
        Form1->Show();
    }

    void startsAsStored()
    {
        QCOMPARE(Form1->Edit1->Text.get(), std::to_string(kPort));
        QCOMPARE(Form1->Edit2->Text.get(), ""s);
        QCOMPARE(Form1->Edit3->Text.get(), ""s);
        QCOMPARE(Form1->StatusBar1->SimpleText.get(), ""s);
        QVERIFY(Form1->Image1->Visible && !Form1->Image2->Visible);
        QVERIFY(widget(Form1->Image1)->isVisible());
        QVERIFY(!widget(Form1->Image2)->isVisible());
        QCOMPARE(Form1->NMUDP1->LocalPort.get(), kPort);
    }

    void datagrams_data()
    {
        QTest::addColumn<std::string>("payload");
        QTest::addColumn<bool>("litBefore");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("status");
        QTest::addColumn<bool>("litAfter");
        for (const DatagramCase& row : readDatagramCases(UDPLAMP_DATAGRAM_CASES)) {
            QTest::newRow(row.name.c_str()) << row.payload << row.litBefore << row.text
                                            << std::to_string(row.count) + " bytes received!" << row.litAfter;
        }
    }

    void datagrams()
    {
        QFETCH(std::string, payload);
        QFETCH(bool, litBefore);
        QFETCH(std::string, text);
        QFETCH(std::string, status);
        QFETCH(bool, litAfter);

        deliver(litBefore ? "ON" : "OFF");
        QCOMPARE(lit(), litBefore);
        deliver(payload);

        QCOMPARE(Form1->Edit2->Text.get(), text);
        QCOMPARE(Form1->Edit3->Text.get(), "127.0.0.1"s);
        QCOMPARE(Form1->StatusBar1->SimpleText.get(), status);
        QCOMPARE(lit(), litAfter);
        // The screen catches up within a frame.
        QTRY_COMPARE_WITH_TIMEOUT(widgetText(Form1->Edit2), shownIn(Form1->Edit2, text), 1000);
        QVERIFY(allVisible(widgetText(Form1->Edit2)));
        QTRY_COMPARE_WITH_TIMEOUT(widget(Form1->Image2)->isVisible(), litAfter, 1000);
        QCOMPARE(widget(Form1->Image1)->isVisible(), !litAfter);
        QCOMPARE(static_cast<QStatusBar*>(Form1->StatusBar1->Handle())->currentMessage(), toQString(status));
    }

    void showsBytesAbove127InTheAnsiPage()
    {
        // 0x81 is undefined in the page: it shows its value.
        deliver("\x80\xE9\x81"s);
        QTRY_COMPARE_WITH_TIMEOUT(widgetText(Form1->Edit2), QStringLiteral("\u20AC\u00E9<81>"), 1000);
    }

    // "on" and a line feed looks like "on" unless the line feed shows: it does,
    // as its picture where the font draws one, else as ^J, and a copy of the
    // field carries the symbol, never the raw byte. The text a handler reads
    // stays the raw one.
    void controlBytesShowAndCopyAsSymbols()
    {
        deliver("OFF");
        deliver("on\n");
        QCOMPARE(Form1->Edit2->Text.get(), "on\n"s);
        QVERIFY(!lit());
        QLineEdit* edit = lineEdit(Form1->Edit2);
        const bool picture = controlPicturesOf(edit->font()).pictureOf('\n') != 0;
        const QString symbol = picture ? QStringLiteral("on\u240A") : QStringLiteral("on^J");
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), symbol, 1000);
        edit->selectAll();
        edit->copy();
        QCOMPARE(QApplication::clipboard()->text(), symbol);
        edit->deselect();
    }

    // A long message shows its beginning, not its end.
    void longMessageShowsItsStart()
    {
        const std::string message = "Wide start: a quick brown fox jumps over the lazy dog and runs far off";
        QCOMPARE(message.size(), std::size_t(70));
        QLineEdit* edit = lineEdit(Form1->Edit2);
        QVERIFY(edit->fontMetrics().horizontalAdvance(QString::fromStdString(message)) > edit->width());
        deliver(message);
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QString::fromStdString(message), 1000);
        QCOMPARE(edit->cursorPosition(), 0);
        // Drawn, the first character stands at the edit's left margin.
        edit->grab();
        QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)), 0);
    }

    void senderIsTheLastOne()
    {
        UdpSender other("127.0.0.2");
        deliver("from two", other);
        QCOMPARE(Form1->Edit3->Text.get(), "127.0.0.2"s);
        deliver("from one");
        QCOMPARE(Form1->Edit3->Text.get(), "127.0.0.1"s);
        deliver("from two again", other);
        QCOMPARE(Form1->Edit3->Text.get(), "127.0.0.2"s);
        QTRY_COMPARE_WITH_TIMEOUT(widgetText(Form1->Edit3), QStringLiteral("127.0.0.2"), 1000);
    }

    void typedMessageIsOverwritten()
    {
        deliver("OFF");
        auto* edit = static_cast<QLineEdit*>(Form1->Edit2->Handle());
        // The frame that shows "OFF" sets the field's text and so ends a
        // selection made before it: selected after it, as a person would.
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("OFF"), 1000);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "on");
        // What is typed is the edit's text, but it is no command.
        QCOMPARE(Form1->Edit2->Text.get(), "on"s);
        QVERIFY(!lit());
        deliver("next");
        QCOMPARE(Form1->Edit2->Text.get(), "next"s);
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("next"), 1000);

        // Typed after a shown control byte: the text is what the field shows,
        // the symbol included, never the raw byte.
        deliver("on\n");
        QTRY_VERIFY_WITH_TIMEOUT(edit->text() != QStringLiteral("next"), 1000);
        const QString shown = edit->text();
        edit->end(false);
        QTest::keyClicks(edit, "!");
        QCOMPARE(Form1->Edit2->Text.get(), fromQString(shown) + "!");
        QVERIFY(Form1->Edit2->Text.get().find('\n') == std::string::npos);
        QVERIFY(!lit());
    }

    // A key pressed while a frame is pending edits the text the last datagram
    // set, not the one the screen still shows.
    void typingActsOnTheLastDatagram()
    {
        deliver("typed over");
        auto* edit = static_cast<QLineEdit*>(Form1->Edit2->Handle());
        edit->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("typed over"), 1000);
        // Set without a chance for the frame to be pushed, then a key at once.
        Form1->NMUDP1->announceDatagram("on", { 0x7F000001, 1024 });
        QCOMPARE(edit->text(), QStringLiteral("typed over"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "k");
        QCOMPARE(Form1->Edit2->Text.get(), "onk"s);
        QCOMPARE(edit->text(), QStringLiteral("onk"));
        QVERIFY(lit());
        QCOMPARE(Form1->StatusBar1->SimpleText.get(), "2 bytes received!"s);
    }

    // The same through the socket, with a burst before the last datagram: it
    // is a race, so it is run several times.
    void typingDuringABurst()
    {
        auto* edit = static_cast<QLineEdit*>(Form1->Edit2->Handle());
        edit->setFocus();
        for (int round = 0; round < 6; ++round) {
            deliver("OFF");
            int before = m_handled;
            for (int i = 0; i < 299; ++i)
                QVERIFY(m_sender.send("burst " + std::to_string(i), kPort));
            QVERIFY(m_sender.send("on", kPort));
            QTRY_COMPARE_WITH_TIMEOUT(m_handled, before + 300, 5000);
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, "k");
            QCOMPARE(Form1->Edit2->Text.get(), "onk"s);
            QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QStringLiteral("onk"), 1000);
            QVERIFY(lit());
        }
    }

    void typingAnotherPortChangesNothing()
    {
        int otherPort = freeUdpPort();
        auto* edit = static_cast<QLineEdit*>(Form1->Edit1->Handle());
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(otherPort));
        QCOMPARE(Form1->Edit1->Text.get(), std::to_string(otherPort));

        int before = m_handled;
        QVERIFY(m_sender.send("lost", otherPort));
        QTest::qWait(200);
        QCOMPARE(m_handled, before);
        deliver("still here");
        QCOMPARE(Form1->Edit2->Text.get(), "still here"s);
    }

    void burstEndsOnTheLastDatagram()
    {
        // Many datagrams between two frames: every one is handled and the screen
        // ends on the last.
        int before = m_handled;
        for (int i = 0; i < 500; ++i)
            QVERIFY(m_sender.send("burst " + std::to_string(i), kPort));
        QVERIFY(m_sender.send("on", kPort));
        QTRY_COMPARE_WITH_TIMEOUT(m_handled, before + 501, 5000);
        QCOMPARE(Form1->Edit2->Text.get(), "on"s);
        QVERIFY(lit());
        QTRY_COMPARE_WITH_TIMEOUT(widgetText(Form1->Edit2), QStringLiteral("on"), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(widget(Form1->Image2)->isVisible(), 1000);
    }

    void nestedLoopInAHandlerSleeps()
    {
        // A handler that runs an event loop of its own (as a message box
        // would) while the next datagram waits: the loop must sleep, not wake
        // again and again for that datagram, and the datagram must wait.
        TOnReceive counting = Form1->NMUDP1->OnDataReceived;
        double cpuInsideMs = -1;
        int handledInside = -1;
        Form1->NMUDP1->OnDataReceived = [&](TComponent* s, int n, AnsiString ip, int port) {
            counting(s, n, std::move(ip), port);
            if (Form1->Edit2->Text.get() != "nest")
                return;
            QVERIFY(m_sender.send("after", kPort));
            timespec start {};
            timespec end {};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
            QEventLoop loop;
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            loop.exec();
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
            cpuInsideMs = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3
                + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
            handledInside = m_handled;
        };
        const int before = m_handled;
        QVERIFY(m_sender.send("nest", kPort));
        QTRY_COMPARE_WITH_TIMEOUT(m_handled, before + 2, 5000);
        Form1->NMUDP1->OnDataReceived = counting;
        QCOMPARE(handledInside, before + 1);
        QCOMPARE(Form1->Edit2->Text.get(), "after"s);
        // A spinning loop takes the whole 200 ms of CPU; a sleeping one next to none.
        QVERIFY2(cpuInsideMs >= 0 && cpuInsideMs < 50, qPrintable(QString::number(cpuInsideMs) + " ms of CPU"));
    }

    void cleanupTestCase()
    {
        delete Form1;
        Form1 = nullptr;
    }
};

QTEST_MAIN(TestLamp)
#include "tst_lamp.moc"
