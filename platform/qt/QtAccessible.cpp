// SPDX-License-Identifier: MIT
#include "QtAccessible.h"
#include "QtEditWidget.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* widgetWithItsRole(const QString&, QObject* object)
{
    // Comes first because an EditWidget is no AccessibleRole and would get nullptr below.
    if (auto* edit = dynamic_cast<EditWidget*>(object))
        return makeEditWidgetAccessible(*edit);
    auto* widget = qobject_cast<QWidget*>(object);
    // AccessibleRole is no QObject, so qobject_cast cannot find it.
    auto* role = dynamic_cast<AccessibleRole*>(object);
    // Everything else keeps Qt's own interface, names and events included.
    if (!widget || !role)
        return nullptr;
    return new QAccessibleWidget(widget, role->accessibleRole());
}

} // namespace

void installAccessibleRoles()
{
    // The static's initializer runs once, so each further Announcer's call adds no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&widgetWithItsRole);
        return true;
    }();
    (void)installed;
}
