#include "../AccessibleText.h"
#include "../TLabel.h"
#include "QtControls.h"
#include "QtText.h"

#include <QLabel>

struct TLabel::Peer : QLabel {
    using QLabel::QLabel;
};

TLabel::TLabel(TComponent* owner) : TControl(owner) {}
TLabel::~TLabel() = default;

void TLabel::createPeer()
{
    m_peer = std::make_unique<Peer>(windowOf(*this));
    m_peer->setTextFormat(Qt::PlainText);
    // The caption starts at the label's top left corner, as its size was measured.
    m_peer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeWidget(*m_peer, *this);
}

void* TLabel::Handle() const
{
    return m_peer.get();
}

void TLabel::pushState()
{
    m_peer->setText(toQString(Caption.get()));
    pushVisible(*m_peer, Visible);
    pushFocusControl();
}

// The field becomes the label's buddy, which readers see as "labelled by";
// its name is the caption as a reader should say it, which the buddy alone
// would give with the colon and blanks.
void TLabel::pushFocusControl()
{
    auto* field = FocusControl ? static_cast<QWidget*>(FocusControl->Handle()) : nullptr;
    if (!field)
        return;
    if (m_peer->buddy() != field)
        m_peer->setBuddy(field);
    QString name = toQString(accessibleNameFromCaption(Caption.get()));
    if (name != field->accessibleName())
        field->setAccessibleName(name);
}
