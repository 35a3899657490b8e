// SPDX-License-Identifier: MIT
#include "ComponentClasses.h"

#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"
#include "TNMUDP.h"
#include "TStatusBar.h"

#include <array>
#include <utility>

namespace {

// Maps a stored class name to a function that constructs that kind of component. createComponent
// looks the name up in kClasses, where each entry points at one instantiation of this template, so
// a new kind needs only its header and a line in the table.
template <class Component> TComponent* make(TComponent* owner)
{
    return new Component(owner);
}

// One line for each kind.
constexpr std::array kClasses = {
    std::pair<std::string_view, TComponent* (*)(TComponent*)> { "TLabel", &make<TLabel> },
    std::pair<std::string_view, TComponent* (*)(TComponent*)> { "TEdit", &make<TEdit> },
    std::pair<std::string_view, TComponent* (*)(TComponent*)> { "TImage", &make<TImage> },
    std::pair<std::string_view, TComponent* (*)(TComponent*)> { "TStatusBar", &make<TStatusBar> },
    std::pair<std::string_view, TComponent* (*)(TComponent*)> { "TNMUDP", &make<TNMUDP> },
};

} // namespace

TComponent* createComponent(std::string_view className, TComponent* owner)
{
    for (const auto& [name, make] : kClasses) {
        // The match is exact, case included: "tlabel" finds nothing.
        if (name == className)
            return make(owner);
    }
    return nullptr;
}
