#include "TForm.h"

#include "Application.h"
#include "FormReader.h"
#include "FormScaling.h"
#include "TEdit.h"

#include <algorithm>

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm()
{
    // The controls' toolkit parts live inside the window: destroy them first.
    DestroyComponents();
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
        control->clearDirty();
    }
    arrangePeers();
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
    if (m_framePending || !m_peer)
        return;
    m_framePending = true;
    scheduleFrame();
}

void TForm::flush()
{
    m_framePending = false;
    if (m_captionDirty) {
        m_captionDirty = false;
        pushCaption();
    }
    for (TControl* control : m_controls) {
        if (control->isDirty()) {
            control->clearDirty();
            control->pushState();
        }
    }
}
