// SPDX-License-Identifier: MIT
#pragma once
// What a form class lets its stored definition refer to by name: its class
// name, its component fields and its handlers.

#include "Events.h"

#include <functional>
#include <string>
#include <vector>

class TForm;

struct PublishedField {
    std::string name;
    // Stores the component in the field; false when it is of the wrong kind.
    std::function<bool(TForm&, TComponent&)> bind;
};

struct PublishedMethod {
    std::string name;
    std::function<EventHandler(TForm&)> bind;
};

struct PublishedNames {
    std::string className;
    std::vector<PublishedField> fields;
    std::vector<PublishedMethod> methods;
};

// A form's member that holds a component; named so that the pointer to member
// is written once, in a form every clang-format lays out alike.
template <class Form, class Component> using ComponentMember = Component* Form::*;

template <class Form, class Component>
PublishedField publishedField(std::string name, ComponentMember<Form, Component> field)
{
    return { std::move(name), [field](TForm& form, TComponent& component) {
                auto* typed = dynamic_cast<Component*>(&component);
                if (typed)
                    static_cast<Form&>(form).*field = typed;
                return typed != nullptr;
            } };
}

template <class Form, class... Args> PublishedMethod publishedMethod(std::string name, void (Form::*method)(Args...))
{
    return { std::move(name), [method](TForm& form) -> EventHandler {
                auto& typed = static_cast<Form&>(form);
                return std::function<void(Args...)>([&typed, method](Args... args) { (typed.*method)(args...); });
            } };
}
