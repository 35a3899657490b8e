// SPDX-License-Identifier: MIT
#pragma once
// One stored property's value, as a component reads it from its form's
// definition. The reader behind it knows the storage format; a component
// knows only its own properties' names and types.

#include "Events.h"

#include <functional>
#include <string_view>

class StoredValue {
public:
    // Each throws Exception naming the property when the value is of another type.
    virtual AnsiString text() const = 0;
    virtual int integer() const = 0;
    virtual bool boolean() const = 0;
    // The form's handler that the value names.
    virtual EventHandler handler() const = 0;
    // The members of a stored object, in stored order.
    using MemberReader = std::function<void(std::string_view name, const StoredValue& value)>;
    virtual void forEachMember(const MemberReader& read) const = 0;
    // True for an empty list.
    virtual bool isEmptyList() const = 0;
    [[noreturn]] virtual void fail(const std::string& what) const = 0;

    // The handler, which must be of the event's type.
    template <class Event> Event event() const
    {
        EventHandler bound = handler();
        if (!std::holds_alternative<Event>(bound))
            fail("handler '" + text() + "' does not fit this event");
        return std::get<Event>(std::move(bound));
    }

protected:
    ~StoredValue() = default;
};

// Left, Top, Width or Height, which a form and its controls store alike.
inline bool readBounds(std::string_view name, const StoredValue& value, int& left, int& top, int& width, int& height)
{
    int* bound = name == "Left" ? &left
        : name == "Top"         ? &top
        : name == "Width"       ? &width
        : name == "Height"      ? &height
                                : nullptr;
    if (bound)
        *bound = value.integer();
    return bound != nullptr;
}
