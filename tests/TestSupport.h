// SPDX-License-Identifier: MIT
#pragma once
// What the tests share: readable failures for std::string, the error box
// caught as a user would see it, and the stored form definition.

#include "Backend.h"
#include "qt/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <string>

namespace QTest {
template <> inline char* toString(const std::string& text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

// What an error box showed; the box is answered with OK as a user would.
struct ErrorBox {
    QString title;
    QString text;
    bool stopIcon = false;
    bool onlyOk = false;
};

// Watches for error boxes while it lives, answering each one.
class ErrorBoxWatcher {
public:
    ErrorBoxWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.push_back({ box->windowTitle(), box->text(), box->icon() == QMessageBox::Critical,
                box->standardButtons() == QMessageBox::Ok });
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }

    std::vector<ErrorBox> boxes;

private:
    QTimer m_timer;
};

// The form's stored definition with one text replaced, for start-up roads
// that only another stored text can take.
inline std::string definitionWith(const std::string& from, const std::string& to)
{
    std::string definition = backend::loadResource("TForm1");
    auto at = definition.find(from);
    if (at != std::string::npos)
        definition.replace(at, from.size(), to);
    return definition;
}
