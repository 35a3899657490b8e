/*
 * Builds a form from its definition and passes later changes to the toolkit in frames.
 * ReadDefinition reads, scales and creates the window and its controls, in that order. After that
 * a change marks its owner dirty and asks for a frame, and flush pushes whatever is dirty when the
 * frame comes.
 */
#include "TForm.h"

#include "Application.h"
#include "FormReader.h"
#include "FormScaling.h"
#include "TEdit.h"
#include "TLabel.h"

#include <algorithm>

namespace {

// No screen shows more than one frame in this time.
constexpr std::chrono::milliseconds kFrameInterval{16};

} // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm()
{
    // The controls' toolkit parts live inside the window: destroy them first.
    DestroyComponents();
    // Keeps the application from holding a pointer to a destroyed form.
    if (Application->MainForm == this)
        Application->MainForm = nullptr;
}

const PublishedNames& TForm::published() const
{
    static const PublishedNames none{"TForm", {}, {}};
    return none;
}

void TForm::ReadDefinition(std::string_view definition)
{
    ReadDefinition(definition, screenPixelsPerInch());
}

void TForm::ReadDefinition(std::string_view definition, int pixelsPerInch)
{
    readFormDefinition(*this, definition);
    scaleForm(*this, pixelsPerInch, textExtent);
    createPeer();
    for (TControl* control : m_controls) {
        control->createPeer();
        control->pushState();
        // The full state has just been pushed, so the first frame need not repeat it.
        control->clearDirty();
    }
    arrangePeers();
    // A second pass, because a label may name a control that comes after it in the list and had no
    // peer yet.
    for (TControl* control : m_controls) {
        if (auto* label = dynamic_cast<TLabel*>(control); label && label->FocusControl)
            label->pushFocusControl();
    }
    m_lastFlush = std::chrono::steady_clock::now();
}

void TForm::DoCreate()
{
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TForm::insertControl(TControl* control)
{
    control->setParent(this);
    m_controls.push_back(control);
}

std::vector<TEdit*> TForm::editsInTabOrder() const
{
    std::vector<TEdit*> edits;
    for (TControl* control : m_controls) {
        if (auto* edit = dynamic_cast<TEdit*>(control))
            edits.push_back(edit);
    }
    // Edits with equal TabOrder keep the order in which they were inserted.
    std::stable_sort(edits.begin(), edits.end(), [](TEdit* a, TEdit* b) { return a->TabOrder < b->TabOrder; });
    return edits;
}

void TForm::propertyChanged()
{
    m_captionDirty = true;
    requestFrame();
}

void TForm::requestFrame()
{
    // A frame already pending will pick up this change too, and before the window exists there is
    // nothing to draw on.
    if (m_framePending || !m_peer)
        return;
    m_framePending = true;
    // A change after a quiet spell shows at once; changes that follow closely
    // are gathered into the next frame.
    auto sinceFlush = std::chrono::steady_clock::now() - m_lastFlush;
    // With the last flush 5 ms ago the wait is 11 ms; with 40 ms it would be -24, raised to 0.
    // Rounding up to whole milliseconds below keeps a frame from coming early.
    auto wait = std::max(std::chrono::steady_clock::duration::zero(), kFrameInterval - sinceFlush);
    scheduleFrame(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

void TForm::flush()
{
    // Cleared before anything is pushed, so that a change made during the pushes can schedule
    // another frame.
    m_framePending = false;
    m_lastFlush = std::chrono::steady_clock::now();
    if (m_captionDirty) {
        m_captionDirty = false;
        pushCaption();
    }
    for (TControl* control : m_controls) {
        if (control->isDirty()) {
            // Cleared before the push for the same reason: a change arriving meanwhile marks the
            // control dirty again instead of being lost.
            control->clearDirty();
            control->pushState();
        }
    }
}
