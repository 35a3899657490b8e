#include "../TEdit.h"
#include "QtControls.h"
#include "QtText.h"

#include <QLineEdit>

struct TEdit::Peer : QLineEdit {
    using QLineEdit::QLineEdit;
};

TEdit::TEdit(TComponent* owner) : TControl(owner) {}
TEdit::~TEdit() = default;

void TEdit::createPeer()
{
    m_peer = std::make_unique<Peer>(windowOf(*this));
    placeWidget(*m_peer, *this);
    // What the user types is the edit's text at once, as a handler reads it.
    QObject::connect(m_peer.get(), &QLineEdit::textEdited, [this](const QString& typed) { Text.assignQuietly(fromQString(typed)); });
}

void* TEdit::Handle() const
{
    return m_peer.get();
}

void TEdit::pushState()
{
    QString text = toQString(Text.get());
    if (text != m_peer->text())
        m_peer->setText(text);
    pushVisible(*m_peer, Visible);
}
