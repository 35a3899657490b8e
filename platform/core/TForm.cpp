// SPDX-License-Identifier: MIT
#include "TForm.h"

#include "EventGuard.h"
#include "FrameInterval.h"
#include "StoredFont.h"
#include "StoredValue.h"

#include <algorithm>
#include <chrono>
#include <utility>

TForm::TForm(TComponent* owner)
    : TComponent(owner)
{
}

TForm::~TForm()
{
    // The controls' peers live inside the window: destroy them first.
    DestroyComponents();
}

const PublishedNames& TForm::published() const
{
    static const PublishedNames none { "TForm", {}, {} };
    return none;
}

bool TForm::readProperty(std::string_view name, const StoredValue& value)
{
    if (readBounds(name, value, m_bounds.left, m_bounds.top, m_bounds.width, m_bounds.height)
        || readShown(kShown, *this, name, value))
        return true;
    if (name == "Color")
        m_color = value.text();
    else if (name == "Font")
        readStoredFont(value, Font);
    else if (name == "PixelsPerInch")
        PixelsPerInch = value.integer();
    else if (name == "TextHeight")
        TextHeight = value.integer();
    else if (name == "ClientWidth")
        m_clientWidth = value.integer();
    else if (name == "ClientHeight")
        m_clientHeight = value.integer();
    else if (name == "OldCreateOrder")
        static_cast<void>(value.boolean()); // stored, unused: OnCreate always runs once the form is complete
    else if (name == "OnCreate")
        OnCreate = value.event<TNotifyEvent>();
    else
        return false;
    return true;
}

void TForm::createWindow()
{
    m_window = backend::createWindow({ published().className, Caption.get(), m_bounds, ClientGrowth,
                                         m_color == "clBtnFace", Font, PixelsPerInch, ClientWidth, ClientHeight },
        *this);
    std::vector<TControl*> focusOrder;
    for (TControl* control : m_controls) {
        control->createPeer(*m_window);
        control->forgetChanges();
        if (control->takesFocus())
            focusOrder.push_back(control);
    }
    std::stable_sort(
        focusOrder.begin(), focusOrder.end(), [](TControl* a, TControl* b) { return a->tabOrder() < b->tabOrder(); });
    std::vector<backend::ControlPeer*> peers;
    for (TControl* control : focusOrder)
        peers.push_back(control->peer());
    m_window->setTabOrder(peers);
    for (TControl* control : m_controls)
        control->tiePeers();
    m_lastFlush = MonotonicClock::now();
}

std::exception_ptr TForm::DoCreate()
{
    if (!OnCreate)
        return nullptr;
    try {
        OnCreate(this);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void TForm::insertControl(TControl* control)
{
    control->setParent(this);
    m_controls.push_back(control);
}

void TForm::requestFrame()
{
    if (m_framePending || !m_window)
        return;
    m_framePending = true;
    // A change after a quiet spell shows at once; changes that follow closely
    // are gathered into the next frame. A clock that went back (or far ahead)
    // since the last frame counts as a quiet spell: the wait never exceeds one
    // frame interval.
    const auto sinceFlush = MonotonicClock::now() - m_lastFlush;
    const bool recent = sinceFlush >= MonotonicClock::duration::zero() && sinceFlush < kFrameInterval;
    const auto wait = recent ? kFrameInterval - sinceFlush : MonotonicClock::duration::zero();
    m_window->scheduleFrame(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

void TForm::flush()
{
    m_framePending = false;
    m_lastFlush = MonotonicClock::now();
    pushShown(kShown, *this, *m_window, std::exchange(m_shownChanged, 0u));
    for (TControl* control : m_controls) {
        control->pushChanges();
    }
}

void TForm::frameDue()
{
    runGuarded([this] { flush(); });
}

void TForm::inputArriving()
{
    // Typing must edit the text the last datagram set, not the one on screen
    // before it: a pending frame is pushed first.
    if (m_framePending)
        runGuarded([this] { flush(); });
}

void TForm::closeRequested()
{
    runGuarded([this] {
        if (OnCloseRequest)
            OnCloseRequest(*this);
    });
}

void TForm::Show()
{
    flush();
    m_window->show();
}

bool TForm::Visible() const
{
    return m_window && m_window->isVisible();
}

void* TForm::Handle() const
{
    return m_window ? m_window->handle() : nullptr;
}
