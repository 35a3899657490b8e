// SPDX-License-Identifier: MIT
#pragma once
// What the Qt peers of the controls share: a widget in the form's window,
// placed, focused and anchored as the control asks, destroyed with its peer.

#include "Backend.h"
#include "QtText.h"
#include "QtWindow.h"

#include <QEvent>
#include <QWidget>

#include <memory>

// Keeps a widget along the bottom edge of its window at the window's full width.
class BottomEdgeAnchor : public QObject {
public:
    explicit BottomEdgeAnchor(QWidget& widget)
        : QObject(&widget)
        , m_widget(widget)
    {
        widget.parentWidget()->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget.parentWidget() && event->type() == QEvent::Resize)
            follow();
        return false;
    }

private:
    void follow()
    {
        QWidget* window = m_widget.parentWidget();
        m_widget.setGeometry(0, window->height() - m_widget.height(), window->width(), m_widget.height());
    }

    QWidget& m_widget;
};

template <class Interface, class Widget> class WidgetPeer : public Interface {
public:
    template <class... Args>
    WidgetPeer(backend::WindowPeer& window, const backend::ControlPlace& place, Args&&... args)
        : m_widget(std::make_unique<Widget>(std::forward<Args>(args)..., &formWidget(window)))
    {
        const backend::Bounds& bounds = place.bounds;
        m_widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        if (!place.takesFocus)
            m_widget->setFocusPolicy(Qt::NoFocus);
        if (place.anchoring == backend::Anchoring::BottomEdge)
            new BottomEdgeAnchor(*m_widget); // owned by the widget
        m_widget->setVisible(place.visible);
    }

    void* handle() const override { return m_widget.get(); }

    // Called only when it changes. Qt announces it (AT-SPI's "showing" state).
    void setVisible(bool visible) override { m_widget->setVisible(visible); }

    // Qt announces a new name itself.
    void setAccessibleName(std::string_view name) override { m_widget->setAccessibleName(toQString(name)); }

protected:
    Widget& widget() const { return *m_widget; }

private:
    std::unique_ptr<Widget> m_widget;
};
