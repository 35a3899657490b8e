// SPDX-License-Identifier: MIT
#pragma once
// A component's published value: reads back at once exactly what was set, and
// tells its owner that it changed so the owner can act (redraw, rebind) later.

#include <utility>

class PropertyObserver {
public:
    virtual void propertyChanged() = 0;

protected:
    ~PropertyObserver() = default;
};

template <typename T> class Property {
public:
    Property(PropertyObserver& observer, T initial)
        : m_observer(observer)
        , m_value(std::move(initial))
    {
    }
    Property(const Property&) = delete;

    // Assigning reuses the stored value's storage where the type allows
    // (a std::string keeps its capacity), so a hot path need not allocate; a
    // value that can write itself into the stored one (JoinedText) does so.
    template <typename U> Property& operator=(U&& value)
    {
        if constexpr (requires { value.assignTo(m_value); })
            value.assignTo(m_value);
        else
            m_value = std::forward<U>(value);
        m_observer.propertyChanged();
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
    PropertyObserver& m_observer;
    T m_value;
};
