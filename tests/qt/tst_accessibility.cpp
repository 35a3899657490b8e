// SPDX-License-Identifier: MIT
// What the toolkit tells a screen reader of the real form: roles, names and
// the labels' ties to their fields, that names follow later changes of
// captions and hints, that a field's text is read whole, that the focus is
// told before the caret moves on Tab, and that the bulb's switch is announced
// once a frame. The program as a reader meets it over AT-SPI, events
// included, is accessibility_test.sh's; as Orca speaks it, reader_test.sh's.

#include "FormBuilder.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

using namespace std::string_literals;

namespace {

QAccessibleInterface* accessibleOf(const void* handle)
{
    return QAccessible::queryAccessibleInterface(static_cast<QWidget*>(const_cast<void*>(handle)));
}

QString nameOf(const void* handle)
{
    return accessibleOf(handle)->text(QAccessible::Name);
}

// The texts announced to readers while it lives: a notification's coming
// into view, by the name it has then. (Offscreen, Qt reports no accessibility
// events to watch: no reader is there to take them.)
class AnnouncementRecorder : public QObject {
public:
    AnnouncementRecorder() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
            if (iface && iface->role() == QAccessible::Notification)
                announced << iface->text(QAccessible::Name);
        }
        return false;
    }

    QStringList announced;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    void init()
    {
        m_form.reset(new TForm1(nullptr));
        buildForm(*m_form, backend::loadResource("TForm1"));
        m_form->Show();
    }
    void cleanup() { m_form.reset(); }

    void rolesAndNames()
    {
        TForm1& form = *m_form;
        QCOMPARE(accessibleOf(form.Handle())->role(), QAccessible::Window);
        QCOMPARE(nameOf(form.Handle()), QString::fromLatin1(kCaption));

        const std::pair<TLabel*, TEdit*> rows[]
            = { { form.Label1, form.Edit1 }, { form.Label2, form.Edit2 }, { form.Label3, form.Edit3 } };
        const QString names[] = { QStringLiteral("Local Port"), QStringLiteral("Message"), QStringLiteral("From") };
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            TLabel* label = rows[i].first;
            TEdit* edit = rows[i].second;
            QCOMPARE(nameOf(edit->Handle()), names[i]);
            // The field is labelled by its label, as readers find the relation.
            QCOMPARE(static_cast<QLabel*>(label->Handle())->buddy(), static_cast<QWidget*>(edit->Handle()));
            auto labelledBy = accessibleOf(edit->Handle())->relations(QAccessible::Label);
            QVERIFY2(std::any_of(labelledBy.begin(), labelledBy.end(),
                         [&](const auto& relation) { return relation.first->object() == label->Handle(); }),
                qPrintable(names[i]));
        }
        // The captions on screen keep their colons and blanks.
        QCOMPARE(static_cast<QLabel*>(form.Label1->Handle())->text(), QStringLiteral("Local Port: "));

        for (auto [image, name] : { std::pair { form.Image1, "Lamp off" }, std::pair { form.Image2, "Lamp on" } }) {
            QCOMPARE(accessibleOf(image->Handle())->role(), QAccessible::Graphic);
            QCOMPARE(nameOf(image->Handle()), QString::fromLatin1(name));
        }
        QCOMPARE(accessibleOf(form.StatusBar1->Handle())->role(), QAccessible::StatusBar);
    }

    // A caption, a hint or the status line changed by the program renames
    // what it names, within a frame.
    void namesFollowChanges()
    {
        TForm1& form = *m_form;
        form.Label2->Caption = "Last message :  ";
        form.Image2->Hint = "Bulb lit";
        form.StatusBar1->SimpleText = "2 bytes received!";
        form.flush();
        QCOMPARE(nameOf(form.Edit2->Handle()), QStringLiteral("Last message"));
        QCOMPARE(nameOf(form.Image2->Handle()), QStringLiteral("Bulb lit"));
        QCOMPARE(nameOf(form.StatusBar1->Handle()), QStringLiteral("2 bytes received!"));
    }

    // Orca reads a field as the text attribute runs it is given join up to;
    // each run must reach to the text's end, from any offset in the text.
    void fieldTextReadWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("the port") << QStringLiteral("4000");
        QTest::newRow("an address") << QStringLiteral("127.0.0.1");
        QTest::newRow("a message") << QStringLiteral("Hello, lamp 12345");
        QTest::newRow("one character") << QStringLiteral("x");
    }
    void fieldTextReadWhole()
    {
        QFETCH(QString, text);
        TEdit* edit = m_form->Edit2;
        edit->Text = fromQString(text);
        m_form->flush();
        QAccessibleTextInterface* readable = accessibleOf(edit->Handle())->textInterface();
        QVERIFY(readable);
        QCOMPARE(readable->text(0, readable->characterCount()), text);
        for (int offset = 0; offset < text.size(); ++offset) {
            int start = -1;
            int end = -1;
            readable->attributes(offset, &start, &end);
            QVERIFY2(start <= offset && end == text.size(),
                qPrintable(QStringLiteral("at %1 the run is %2 to %3").arg(offset).arg(start).arg(end)));
        }
        int start = -1;
        int end = -1;
        QCOMPARE(readable->textAtOffset(readable->cursorPosition(), QAccessible::LineBoundary, &start, &end), text);
    }

    // Offsets come from any accessibility client: each range is held inside
    // the text, a reversed one does nothing, and none overflows on the way.
    void offsetsFromAnyClient_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("afterDelete");
        QTest::addColumn<QString>("afterReplace");
        QTest::newRow("inside") << 1 << 3 << "el"
                                << "Hlo"
                                << "Hablo";
        QTest::newRow("empty") << 2 << 2 << ""
                               << "Hello"
                               << "Heabllo";
        QTest::newRow("the widest range") << INT_MIN << INT_MAX << "Hello"
                                          << ""
                                          << "ab";
        QTest::newRow("reversed") << 3 << 1 << ""
                                  << "Hello"
                                  << "Hello";
        QTest::newRow("reversed at the limits") << INT_MAX << INT_MIN << ""
                                                << "Hello"
                                                << "Hello";
        QTest::newRow("from before the start") << -5 << 2 << "He"
                                               << "llo"
                                               << "abllo";
        QTest::newRow("to past the end") << 3 << 100 << "lo"
                                         << "Hel"
                                         << "Helab";
        QTest::newRow("wholly past the end") << INT_MAX - 1 << INT_MAX << ""
                                             << "Hello"
                                             << "Helloab";
        QTest::newRow("wholly before the start") << INT_MIN << INT_MIN + 1 << ""
                                                 << "Hello"
                                                 << "abHello";
    }
    void offsetsFromAnyClient()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, read);
        QFETCH(QString, afterDelete);
        QFETCH(QString, afterReplace);
        TEdit* edit = m_form->Edit2;
        auto* line = static_cast<QLineEdit*>(edit->Handle());
        QAccessibleInterface* field = accessibleOf(edit->Handle());
        QAccessibleTextInterface* readable = field->textInterface();
        QAccessibleEditableTextInterface* editable = field->editableTextInterface();
        QVERIFY(readable && editable);
        auto reset = [&] {
            line->setText(QStringLiteral("Hello"));
            line->deselect();
        };

        reset();
        QCOMPARE(readable->text(start, end), read);
        readable->setSelection(0, start, end);
        QCOMPARE(line->selectedText(), read);
        editable->deleteText(start, end);
        QCOMPARE(line->text(), afterDelete);
        reset();
        editable->replaceText(start, end, QStringLiteral("ab"));
        QCOMPARE(line->text(), afterReplace);
    }

    // Reached by Tab or Shift+Tab, a field selects its text as ever, but
    // only once the key has been handled, and with it the focus reported to
    // readers: Orca takes a caret's move before the focus's report for the
    // focus itself, and then says nothing of the field.
    void selectedAfterTheFocus_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    void selectedAfterTheFocus()
    {
        QFETCH(bool, backwards);
        TForm1& form = *m_form;
        form.Edit2->Text = "Hello";
        form.Edit3->Text = "127.0.0.1";
        form.flush();
        auto* window = static_cast<QWidget*>(form.Handle());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* from = static_cast<QLineEdit*>((backwards ? form.Edit3 : form.Edit1)->Handle());
        auto* to = static_cast<QLineEdit*>(form.Edit2->Handle());
        from->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(from->hasFocus());

        QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(to->hasFocus());
        QCOMPARE(to->selectedText(), QString());
        QTRY_COMPARE(to->selectedText(), QStringLiteral("Hello"));
    }

    // A switch of the bulb is announced by the lit or unlit picture's name,
    // whatever has the focus; in one frame at most once, and only when the
    // frame shows the bulb changed.
    void bulbSwitchAnnounced_data()
    {
        QTest::addColumn<QStringList>("frames"); // each frame's commands, in order, before it is drawn
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("on") << QStringList { "on" } << QStringList { "Lamp on" };
        QTest::newRow("on, off, on in three frames")
            << QStringList { "on", "off", "on" } << QStringList { "Lamp on", "Lamp off", "Lamp on" };
        QTest::newRow("on twice") << QStringList { "on", "on" } << QStringList { "Lamp on" };
        QTest::newRow("off while off") << QStringList { "off" } << QStringList {};
        QTest::newRow("on and off in one frame") << QStringList { "on off" } << QStringList {};
        QTest::newRow("a flood in one frame, ending lit")
            << QStringList { QString("on off ").repeated(500) + "on" } << QStringList { "Lamp on" };
    }
    void bulbSwitchAnnounced()
    {
        QFETCH(QStringList, frames);
        QFETCH(QStringList, announced);
        TForm1& form = *m_form;
        AnnouncementRecorder recorder;
        for (const QString& frame : frames) {
            // As the datagram handler switches the bulb.
            for (const QString& command : frame.split(' ', Qt::SkipEmptyParts)) {
                form.Image1->Visible = command == "off";
                form.Image2->Visible = command == "on";
            }
            form.flush();
            QCoreApplication::processEvents();
        }
        QCOMPARE(recorder.announced, announced);
    }

private:
    std::unique_ptr<TForm1> m_form;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
