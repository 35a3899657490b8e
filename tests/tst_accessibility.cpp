// SPDX-License-Identifier: MIT
// What the toolkit tells a screen reader of the real form: roles, names and
// the labels' ties to their fields, and that names follow later changes of
// captions and hints. The program as a reader meets it over AT-SPI, events
// included, is accessibility_test.sh's.

#include "FormBuilder.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QAccessible>
#include <QLabel>

#include <algorithm>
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

private:
    std::unique_ptr<TForm1> m_form;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
