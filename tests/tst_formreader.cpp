// The stored form definition: read whole into the real form, or refused with
// an error that names what is wrong.

#include "TestSupport.h"
#include "Unit1.h"

#include <memory>

using namespace std::string_literals;

// Each test reads into a form of its own, so nothing a refused definition leaves behind can reach
// the next case.
class TestFormReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    // A bare TForm1 is filled by ReadDefinition() alone; the checks then sample each kind of
    // stored value: texts, events, pictures, ties between controls, and order.
    void readsTheStoredDefinition()
    {
        std::unique_ptr<TForm1> form(new TForm1(nullptr));
        form->ReadDefinition(backend::loadResource("TForm1"));
        QCOMPARE(form->Name, "Form1"s);
        QCOMPARE(form->Caption.get(), "Kyt VCL ZUD Arozadi Dididudi - Dozo"s);
        // Events are stored as handler names. These two lines show that a handler was bound, not
        // which one; the refusal cases cover names that are unknown or do not fit.
        QVERIFY(static_cast<bool>(form->OnCreate));
        QVERIFY(static_cast<bool>(form->NMUDP1->OnDataReceived));
        QCOMPARE(form->NMUDP1->LocalPort.get(), 0); // stored, not yet listening
        QCOMPARE(form->Label1->Caption.get(), "Local Port: "s);
        QCOMPARE(form->Label2->Caption.get(), "Message:"s);
        QCOMPARE(form->Label3->Caption.get(), "From: "s);
        QCOMPARE(form->Edit1->Text.get(), "4000"s);
        QCOMPARE(form->Edit2->Text.get(), ""s);
        // Exactly one of the two pictures may show at the start, and it is the unlit one.
        QVERIFY(form->Image1->Visible && !form->Image2->Visible);
        QCOMPARE(form->Image1->Picture.width, 52);
        QCOMPARE(form->Image2->Picture.height, 54);
        // Each label captions the field on its row; each picture says what it shows.
        QCOMPARE(form->Label1->FocusControl, form->Edit1);
        // Label2 is stored before Edit2, so the tie can be made only once the later component
        // exists.
        QCOMPARE(form->Label2->FocusControl, form->Edit2);
        QCOMPARE(form->Label3->FocusControl, form->Edit3);
        QCOMPARE(form->Image1->Hint.get(), "Lamp off"s);
        QCOMPARE(form->Image2->Hint.get(), "Lamp on"s);

        // Stored order is creation order; the form lists its controls in it.
        std::vector<std::string> names;
        for (TControl* control : form->Controls())
            names.push_back(control->Name);
        // NMUDP1 is missing from this list because it is a component but no control. Reordering
        // the controls in the stored definition means changing this list too.
        QCOMPARE(names, (std::vector<std::string>{"Label1", "Label2", "Label3", "Image1", "Image2", "StatusBar1", "Edit1", "Edit2", "Edit3"}));
    }

    // A row gives a piece of the stored text, what replaces it, and a part of the error expected.
    // The pieces follow the resource's own spelling, so a change of its layout can call for a
    // change here.
    void refusesBrokenDefinitions_data()
    {
        QTest::addColumn<std::string>("from");
        QTest::addColumn<std::string>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << "{"s << "["s << QStringLiteral("Form definition TForm1: not valid JSON");
        // Cuts off the last event's handler name and the closing brackets, so the text ends inside
        // an object.
        QTest::newRow("truncated") << "\"NMUDP1DataReceived\" }\n  ]\n}"s << ""s << QStringLiteral("not valid JSON");
        QTest::newRow("another class") << "\"class\": \"TForm1\""s << "\"class\": \"TForm2\""s << QStringLiteral("stored for another class");
        QTest::newRow("unknown property") << "\"TabOrder\": 1"s << "\"TabOrdr\": 1"s << QStringLiteral("Form1.Edit1: unknown property 'TabOrdr'");
        QTest::newRow("text of the wrong type") << "\"Text\": \"4000\""s << "\"Text\": 4000"s << QStringLiteral("Form1.Edit1.Text: expected a text");
        // The error is about Edit4, which has no field in the form, and not about Edit3, which is
        // left without a component.
        QTest::newRow("component missing") << "\"name\": \"Edit3\""s << "\"name\": \"Edit4\""s << QStringLiteral("Form1.Edit4: the form has no field of this name");
        QTest::newRow("unknown handler") << "\"FormCreate\""s << "\"FormDestroy\""s << QStringLiteral("Form1.OnCreate: no handler named 'FormDestroy'");
        // This handler exists, as NMUDP1 uses it, but it is made for another event: a known name
        // is not enough.
        QTest::newRow("handler of another event") << "\"OnCreate\": \"FormCreate\""s << "\"OnCreate\": \"NMUDP1DataReceived\""s << QStringLiteral("does not fit this event");
        // The entry keeps its edit properties, so reading stops at TabOrder, which a label lacks,
        // before the field's kind matters. wrongKindForAField() gets past that point.
        QTest::newRow("component of the wrong kind") << "{ \"class\": \"TEdit\", \"name\": \"Edit1\""s << "{ \"class\": \"TLabel\", \"name\": \"Edit1\""s << QStringLiteral("Form1.Edit1: unknown property 'TabOrder'");
        QTest::newRow("unknown class") << "\"class\": \"TStatusBar\""s << "\"class\": \"TProgressBar\""s << QStringLiteral("unknown component class 'TProgressBar'");
        QTest::newRow("twice the same name") << "\"name\": \"Label2\""s << "\"name\": \"Label1\""s << QStringLiteral("Form1.Label1: a second component of this name");
        QTest::newRow("picture not stored") << "bulb-lit.jpg"s << "bulb-dim.jpg"s << QStringLiteral("Resource 'bulb-dim.jpg' not found");
        QTest::newRow("caption for no control") << "\"FocusControl\": \"Edit2\""s << "\"FocusControl\": \"Edit9\""s << QStringLiteral("Form1.Label2: FocusControl 'Edit9' is no control of the form");
        // NMUDP1 is a name the form knows, yet it cannot take the focus tie, being no control.
        QTest::newRow("caption for a component that is no control") << "\"FocusControl\": \"Edit3\""s << "\"FocusControl\": \"NMUDP1\""s << QStringLiteral("Form1.Label3: FocusControl 'NMUDP1' is no control of the form");
        QTest::newRow("caption's control not a name") << "\"FocusControl\": \"Edit1\""s << "\"FocusControl\": 7"s << QStringLiteral("Form1.Label1.FocusControl: expected a text");
        // The two bytes are one accented letter in valid UTF-8, so the JSON itself is sound and
        // only the ASCII rule refuses it.
        QTest::newRow("not ASCII") << "Message:"s << "M\xC3\xA9ssage:"s << QStringLiteral("texts must be ASCII");
    }
    void refusesBrokenDefinitions()
    {
        QFETCH(std::string, from);
        QFETCH(std::string, to);
        QFETCH(QString, error);
        std::string definition = definitionWith(from, to);
        // If the replacement found nothing, the good definition would be read and the failure
        // would wrongly blame the reader; this stops such a row first.
        QVERIFY2(definition != backend::loadResource("TForm1"), "the case changes nothing");
        std::unique_ptr<TForm1> form(new TForm1(nullptr));
        try {
            form->ReadDefinition(definition);
            QFAIL("the definition was accepted");
        } catch (const Exception& failure) {
            // Rows may give only a fragment, so the message is searched, not compared. An
            // exception of another type is not caught here and fails the test.
            QVERIFY2(toQString(failure.Message).contains(error), failure.Message.c_str());
        }
    }

    void wrongKindForAField()
    {
        // The label keeps nothing but its class and name. With no property left to refuse, the
        // reader gets as far as matching the component to the form's Edit1 field.
        std::string definition = definitionWith("{ \"class\": \"TEdit\", \"name\": \"Edit1\", \"Left\": 79, \"Top\": 10, \"Width\": 208, \"Height\": 24, \"TabOrder\": 1, \"Text\": \"4000\" }",
            "{ \"class\": \"TLabel\", \"name\": \"Edit1\" }");
        std::unique_ptr<TForm1> form(new TForm1(nullptr));
        try {
            form->ReadDefinition(definition);
            QFAIL("the definition was accepted");
        } catch (const Exception& failure) {
            // Compared whole, unlike the table's cases, so this also fixes the wording before and
            // after the component's path.
            QCOMPARE(failure.Message, "Form definition Form1.Edit1: is not of the kind its field holds"s);
        }
    }
};

QTEST_MAIN(TestFormReader)
#include "tst_formreader.moc"
