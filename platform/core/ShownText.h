// SPDX-License-Identifier: MIT
#pragma once
// A text that a component's peer shows and follows as it changes. Each kind
// lists its own in one table, kShown, of which each line gives the name the
// definition stores it under, the member that holds it and the peer's setter
// that shows it: reading the definition, showing the state on a new peer and
// pushing a change all go through that line, so none of them can leave a text
// out. Entry i's change is bit i of the kind's own changed parts.

#include "Property.h"
#include "StoredValue.h"

#include <cstddef>
#include <iterator>
#include <string_view>

// The member of a kind that holds one of its shown texts. (Named once here:
// clang-format 14 and 19 lay out a pointer to member before a name
// differently, but agree on one that ends an alias.)
template <class Kind> using TextMember = Property<AnsiString> Kind::*;

template <class Kind, class Peer> struct ShownText {
    std::string_view stored;
    TextMember<Kind> member;
    void (Peer::*show)(std::string_view);
    // What the component does after each push of a change (none when null).
    void (Kind::*afterPush)() = nullptr;
};

namespace shown_text {

template <class Member> struct OwnerOf;
template <class Kind, class Value> struct OwnerOf<Value Kind::*> {
    using type = Kind;
};

} // namespace shown_text

// The index of member's line in its kind's kShown; a member that has none
// does not compile.
template <auto member> consteval unsigned shownIndex()
{
    using Kind = typename shown_text::OwnerOf<decltype(member)>::type;
    for (std::size_t i = 0; i < std::size(Kind::kShown); ++i) {
        if (Kind::kShown[i].member == member)
            return static_cast<unsigned>(i);
    }
    throw "the member has no line in its kind's kShown";
}

// Reads the stored text that name names; false when the table has no such name.
template <class Kind, class Peer, std::size_t N>
bool readShown(
    const ShownText<Kind, Peer> (&table)[N], Kind& component, std::string_view name, const StoredValue& value)
{
    for (const ShownText<Kind, Peer>& line : table) {
        if (name == line.stored) {
            (component.*line.member).assignQuietly(value.text());
            return true;
        }
    }
    return false;
}

// Shows every text on a peer just made.
template <class Kind, class Peer, std::size_t N>
void showAll(const ShownText<Kind, Peer> (&table)[N], const Kind& component, Peer& peer)
{
    for (const ShownText<Kind, Peer>& line : table)
        (peer.*line.show)((component.*line.member).get());
}

// Pushes the texts whose bits are set in changed, each with what follows it.
template <class Kind, class Peer, std::size_t N>
void pushShown(const ShownText<Kind, Peer> (&table)[N], Kind& component, Peer& peer, unsigned changed)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!(changed & (1u << i)))
            continue;
        const ShownText<Kind, Peer>& line = table[i];
        (peer.*line.show)((component.*line.member).get());
        if (line.afterPush)
            (component.*line.afterPush)();
    }
}
