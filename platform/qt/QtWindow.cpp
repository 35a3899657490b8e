// SPDX-License-Identifier: MIT
// A form's window over a top-level QWidget, with its frame timer.

#include "QtWindow.h"

#include "QtAccessible.h"
#include "QtClientArea.h"
#include "QtDisplay.h"
#include "QtFont.h"
#include "QtText.h"
#include "QtToolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Tells a form of input on its way to it, before the input is delivered: a
// filter on the whole application sees every event first.
class InputWatch : public QObject {
public:
    InputWatch(QWidget& window, backend::WindowEvents& events)
        : m_window(window)
        , m_events(events)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (isInput(event->type()) && receiver->isWidgetType()
            && static_cast<QWidget*>(receiver)->window() == &m_window)
            m_events.inputArriving();
        return false;
    }

private:
    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
        case QEvent::Wheel: return true;
        default: return false;
        }
    }

    QWidget& m_window;
    backend::WindowEvents& m_events;
};

// A reader finds it as a frame named by its caption, not as Qt's filler for
// a plain QWidget.
class FormWindow : public QWidget, public AccessibleRole {
public:
    explicit FormWindow(backend::WindowEvents& events)
        : m_events(events)
        , m_inputWatch(*this, events)
    {
        installAccessibleRoles();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }

    // Places the window's frame at left, top with the given outer size, its
    // client area as clientAreaInFrame makes it. A window manager's frame is
    // known only once it has framed the window: until then the whole size is
    // the client area.
    void setOuterGeometry(const backend::Bounds& outer, QSize designClient, backend::Ratio clientGrowth)
    {
        m_outerSize = QSize(outer.width, outer.height);
        m_designClient = designClient;
        m_clientGrowth = clientGrowth;
        m_framePending = true;
        move(outer.left, outer.top); // a window's position is its frame's
        resize(clientAreaInFrame(m_outerSize, QSize(0, 0), m_designClient, m_clientGrowth));
    }

protected:
    bool event(QEvent* event) override
    {
        if (m_framePending && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            fitIntoFrame();
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        m_events.closeRequested();
    }

private:
    // Once the frame is known, the client area follows from it; later
    // resizes are the user's.
    void fitIntoFrame()
    {
        QSize frame = frameGeometry().size() - size();
        if (frame.width() <= 0 && frame.height() <= 0)
            return;
        m_framePending = false;
        resize(clientAreaInFrame(m_outerSize, frame, m_designClient, m_clientGrowth));
    }

    backend::WindowEvents& m_events;
    InputWatch m_inputWatch;
    QSize m_outerSize;
    QSize m_designClient;
    backend::Ratio m_clientGrowth;
    bool m_framePending = false;
};

class QtWindowPeer : public backend::WindowPeer {
public:
    QtWindowPeer(const backend::WindowDescription& description, backend::WindowEvents& events)
        : m_window(events)
        , m_pixelsPerInch(description.pixelsPerInch)
    {
        m_window.setWindowTitle(toQString(description.caption));
        m_window.setOuterGeometry(description.outer,
            QSize(description.designClientWidth, description.designClientHeight), description.clientGrowth);
        // Labels and edits take the form's font.
        m_window.setFont(toQFont(description.font));
        // The dialog face is the palette's Window colour, the ground the
        // desktop's scheme puts its fields and text on; it stays the
        // palette's, so a change of scheme reaches it. Anything else is the
        // ground of a field, white in a light scheme.
        if (!description.buttonFace) {
            QPalette palette = m_window.palette();
            palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
            m_window.setPalette(palette);
        }
        m_window.setAutoFillBackground(true);

        m_frameTimer.setSingleShot(true);
        m_frameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_frameTimer, &QTimer::timeout, [&events] { events.frameDue(); });
    }

    void* handle() const override { return const_cast<FormWindow*>(&m_window); }
    void setCaption(std::string_view caption) override { m_window.setWindowTitle(toQString(caption)); }
    void show() override
    {
        m_window.show();
        setIconName(m_window, taskBarTitle());
    }
    bool isVisible() const override { return m_window.isVisible(); }

    void scheduleFrame(int delayMilliseconds) override
    {
        if (!m_frameTimer.isActive())
            m_frameTimer.start(delayMilliseconds);
    }

    void setTabOrder(const std::vector<backend::ControlPeer*>& order) override
    {
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(
                static_cast<QWidget*>(order[i - 1]->handle()), static_cast<QWidget*>(order[i]->handle()));
    }

    QWidget& widget() { return m_window; }
    int pixelsPerInch() const { return m_pixelsPerInch; }

private:
    FormWindow m_window;
    QTimer m_frameTimer;
    int m_pixelsPerInch;
};

} // namespace

std::unique_ptr<backend::WindowPeer> backend::createWindow(const WindowDescription& description, WindowEvents& events)
{
    return std::make_unique<QtWindowPeer>(description, events);
}

QWidget& formWidget(backend::WindowPeer& window)
{
    return static_cast<QtWindowPeer&>(window).widget();
}

int formPixelsPerInch(const backend::WindowPeer& window)
{
    return static_cast<const QtWindowPeer&>(window).pixelsPerInch();
}
