// A form's window over a top-level QWidget, and its once-a-frame redraw.

#include "../Application.h"
#include "../TEdit.h"
#include "../TForm.h"
#include "QtAccessible.h"
#include "QtFont.h"
#include "QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// A reader finds it as a frame named by its caption.
class FormWindow : public QWidget, public AccessibleRole {
public:
    explicit FormWindow(TForm& form) : m_form(form) {}

    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }

    // Places the window's frame at left, top with the given outer size. A
    // window manager's frame is known only once it has framed the window:
    // until then the whole size is the client area.
    void setOuterGeometry(int left, int top, int width, int height)
    {
        m_outerSize = QSize(width, height);
        m_framePending = true;
        move(left, top); // a window's position is its frame's
        resize(m_outerSize);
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
        runGuarded([this] {
            if (Application->MainForm == &m_form)
                Application->Terminate();
        });
    }

private:
    // Once the frame is known, the client area is what it leaves of the outer
    // size; later resizes are the user's.
    void fitIntoFrame()
    {
        QSize frame = frameGeometry().size() - size();
        if (frame.width() <= 0 && frame.height() <= 0)
            return;
        m_framePending = false;
        resize(m_outerSize - frame);
    }

    TForm& m_form;
    QSize m_outerSize;
    bool m_framePending = false;
};

// A system colour of the definition as the style draws it: the face of
// buttons and dialogs for clBtnFace, the window's own colour for any other.
QColor systemColour(const AnsiString& name)
{
    QPalette palette = QApplication::palette();
    return palette.color(name == "clBtnFace" ? QPalette::Button : QPalette::Window);
}

} // namespace

struct TForm::Peer {
    explicit Peer(TForm& form) : window(form) {}

    FormWindow window;
    QTimer frameTimer;
};

void TForm::PeerDeleter::operator()(Peer* peer) const
{
    delete peer;
}

void TForm::createPeer()
{
    installAccessibleRoles();
    m_peer.reset(new Peer(*this));
    FormWindow& window = m_peer->window;
    window.setWindowTitle(toQString(Caption.get()));
    window.setOuterGeometry(Left, Top, Width, Height);
    // Labels and edits take the form's font.
    window.setFont(toQFont(Font));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, systemColour(Color));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    m_peer->frameTimer.setSingleShot(true);
    m_peer->frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_peer->frameTimer, &QTimer::timeout, [this] { runGuarded([this] { flush(); }); });
}

void TForm::arrangePeers()
{
    std::vector<TEdit*> edits = editsInTabOrder();
    for (std::size_t i = 1; i < edits.size(); ++i)
        QWidget::setTabOrder(static_cast<QWidget*>(edits[i - 1]->Handle()), static_cast<QWidget*>(edits[i]->Handle()));
}

void TForm::scheduleFrame(int delayMilliseconds)
{
    m_peer->frameTimer.start(delayMilliseconds);
}

void TForm::pushCaption()
{
    m_peer->window.setWindowTitle(toQString(Caption.get()));
}

void TForm::Show()
{
    flush();
    m_peer->window.show();
}

void TForm::Close()
{
    m_peer->window.close();
}

bool TForm::Visible() const
{
    return m_peer && m_peer->window.isVisible();
}

void* TForm::Handle() const
{
    return m_peer ? &m_peer->window : nullptr;
}
