// SPDX-License-Identifier: MIT
#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner)
    : m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (m_owner) {
        auto& siblings = m_owner->m_components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_owner->Notification(this);
    }
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        m_components.pop_back();
        last->m_owner = nullptr;
        delete last;
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    auto found = std::find_if(m_components.begin(), m_components.end(), [&](TComponent* c) { return c->Name == name; });
    return found == m_components.end() ? nullptr : *found;
}

bool TComponent::readProperty(std::string_view, const StoredValue&)
{
    return false;
}

void TComponent::AbandonComponents()
{
    for (TComponent* component : m_components)
        component->m_owner = nullptr;
    m_components.clear();
}
