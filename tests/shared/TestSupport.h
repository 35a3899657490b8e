// SPDX-License-Identifier: MIT
#pragma once
// What the Qt tests share: readable failures for std::string, the error box
// caught as a user would see it, and what every test of the form shares
// (StoredForm.h).

#include "Backend.h"
#include "StoredForm.h"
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
