// SPDX-License-Identifier: MIT
#pragma once
// A component's published value: reads back at once exactly what was set, and
// calls its owner's callback for this one property when an assignment changed
// it, so the owner acts (redraws, rebinds) on that alone. An assignment that
// leaves the value equal changes nothing and tells no one.

#include <functional>
#include <string_view>
#include <utility>

// When the owner hears of an assignment.
enum class Notify {
    // Only when the value is no longer equal to what it was.
    OnChange,
    // On every assignment: for a property whose assignment is an action, as
    // setting a socket's port releases the socket and listens anew.
    OnEveryAssignment,
};

template <typename T, Notify notify = Notify::OnChange> class Property {
public:
    // The callback is the owner's own, for this property; it captures the
    // owner alone, so it is stored without allocating.
    Property(std::function<void()> changed, T initial)
        : m_changed(std::move(changed))
        , m_value(std::move(initial))
    {
    }
    Property(const Property&) = delete;

    // Assigning reuses the stored value's storage where the type allows
    // (a std::string keeps its capacity), so a hot path need not allocate; a
    // value that can write itself into the stored one (JoinedText) does so.
    template <typename U> Property& operator=(U&& value)
    {
        if constexpr (requires { value.assignTo(m_value); }) {
            if (notify == Notify::OnChange && value == std::string_view(m_value))
                return *this;
            value.assignTo(m_value);
        } else {
            if (notify == Notify::OnChange && m_value == value)
                return *this;
            m_value = std::forward<U>(value);
        }
        m_changed();
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.m_value; }

    operator const T&() const { return m_value; }
    const T& get() const { return m_value; }

    // For values that come from the toolkit (a user's typing) or from the form
    // definition while it is read: stored without telling the owner.
    template <typename U> void assignQuietly(U&& value) { m_value = std::forward<U>(value); }

    template <typename U> friend bool operator==(const Property& property, const U& other)
    {
        return property.m_value == other;
    }

private:
    std::function<void()> m_changed;
    T m_value;
};
