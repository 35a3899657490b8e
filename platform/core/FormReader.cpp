// SPDX-License-Identifier: MIT
#include "FormReader.h"

#include "ComponentClasses.h"
#include "StoredValue.h"
#include "TForm.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using nlohmann::json;

namespace {

// Where an error was found, for its message: "Form1.Edit1.Text".
struct Context {
    std::string path;
    [[noreturn]] void fail(const std::string& what) const { throw Exception("Form definition " + path + ": " + what); }
};

// A stored value in the definition's JSON, with the form whose handlers it may name.
class JsonValue final : public StoredValue {
public:
    JsonValue(const json& value, TForm& form, Context where)
        : m_value(value)
        , m_form(form)
        , m_where(std::move(where))
    {
    }

    AnsiString text() const override
    {
        if (!m_value.is_string())
            fail("expected a text");
        const std::string& utf8 = m_value.get_ref<const std::string&>();
        // Texts are stored as plain ASCII so that every backend reads them alike.
        if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            fail("texts must be ASCII");
        return utf8;
    }

    int integer() const override
    {
        // The type is tested first, because get on a non-number throws the JSON library's own
        // exception instead of ours. 1.5 and "12" fail that test; 3000000000 fails the range,
        // which is tested before the value is narrowed to int.
        if (!m_value.is_number_integer() || m_value.get<long long>() < -1000000 || m_value.get<long long>() > 1000000)
            fail("expected a whole number");
        return m_value.get<int>();
    }

    bool boolean() const override
    {
        if (!m_value.is_boolean())
            fail("expected true or false");
        return m_value.get<bool>();
    }

    EventHandler handler() const override
    {
        AnsiString name = text();
        // Only the name is matched here. Which of EventHandler's two signatures comes back depends
        // on the method, and the reading component has to pick out the one its event takes.
        for (const PublishedMethod& published : m_form.published().methods) {
            if (published.name == name)
                return published.bind(m_form);
        }
        fail("no handler named '" + name + "'");
    }

    void forEachMember(const std::function<void(std::string_view, const StoredValue&)>& read) const override
    {
        if (!m_value.is_object())
            fail("expected an object");
        for (const auto& [key, member] : m_value.items())
            read(key, JsonValue(member, m_form, Context { m_where.path + "." + key }));
    }

    bool isEmptyList() const override { return m_value.is_array() && m_value.empty(); }

    [[noreturn]] void fail(const std::string& what) const override { m_where.fail(what); }

private:
    // A reference, not a copy: the JSON value must outlive this wrapper, which is made as a
    // temporary for a single read.
    const json& m_value;
    TForm& m_form;
    Context m_where;
};

// Every member but the component's class, name and children is one of its properties.
void readProperties(TComponent& component, TForm& form, const json& object, const Context& where)
{
    for (const auto& [key, value] : object.items()) {
        if (key == "class" || key == "name" || key == "components")
            continue;
        // A key the component does not know stops the load, so a misspelt property cannot pass
        // unnoticed.
        if (!component.readProperty(key, JsonValue(value, form, Context { where.path + "." + key })))
            where.fail("unknown property '" + key + "'");
    }
}

AnsiString textOf(const json& object, const char* key, TForm& form, const Context& where)
{
    // value() returns a temporary that lives to the end of this full expression, long enough for
    // the wrapper's reference to it. An absent key gives null, which text() rejects.
    return JsonValue(object.value(key, json()), form, Context { where.path + "." + key }).text();
}

// Creates the component and reads its properties. If a property is bad, the exception leaves the
// half-read component to its owner, the form, to destroy.
TComponent& readComponent(TForm& form, const json& object, const Context& where)
{
    const std::string kind = textOf(object, "class", form, where);
    TComponent* component = createComponent(kind, &form); // owned by the form from here on
    if (!component)
        where.fail("unknown component class '" + kind + "'");
    if (auto* control = dynamic_cast<TControl*>(component))
        form.insertControl(control);
    readProperties(*component, form, object, where);
    return *component;
}

} // namespace

// Works in passes: checks the root, reads the form's own properties, creates and binds the
// components, checks that no field was left out, and only then calls Loaded on each. An exception
// leaves the form partly filled.
void readFormDefinition(TForm& form, std::string_view definition)
{
    const PublishedNames& published = form.published();
    Context where { published.className };
    // The final false turns off the parser's exceptions; malformed text comes back as a discarded
    // value instead.
    json root = json::parse(definition.begin(), definition.end(), nullptr, false);
    if (root.is_discarded())
        where.fail("not valid JSON");
    // Must come before the calls to value() below, which throw the library's own exception on
    // anything but an object.
    if (!root.is_object())
        where.fail("expected an object");
    // A missing class gives null, which equals no string, so it fails here too.
    if (root.value("class", json()) != published.className)
        where.fail("stored for another class, not " + published.className);

    // Read under the class name's path; once known, the form's own name replaces it in later
    // messages.
    form.Name = textOf(root, "name", form, where);
    where.path = form.Name;
    readProperties(form, form, root, where);

    // value() returns a copy, which this reference keeps alive for the rest of the function. An
    // absent list counts as an empty one.
    const json& components = root.value("components", json::array());
    if (!components.is_array())
        where.fail("'components' must be a list");
    // Serves twice: insert refuses a duplicate as it comes, and afterwards the set shows which
    // published fields got no component.
    std::set<std::string> names;
    std::vector<std::pair<TComponent*, Context>> read;
    for (const json& object : components) {
        if (!object.is_object())
            where.fail("every component must be an object");
        AnsiString name = textOf(object, "name", form, where);
        Context at { where.path + "." + name };
        if (!names.insert(name).second)
            at.fail("a second component of this name");
        TComponent& component = readComponent(form, object, at);
        // Not yet set while the properties are read, but in place before any Loaded looks a
        // component up by name.
        component.Name = name;
        auto field = std::find_if(
            published.fields.begin(), published.fields.end(), [&](const PublishedField& f) { return f.name == name; });
        if (field == published.fields.end())
            at.fail("the form has no field of this name");
        if (!field->bind(form, component))
            at.fail("is not of the kind its field holds");
        read.emplace_back(&component, at);
    }
    for (const PublishedField& field : published.fields) {
        if (!names.count(field.name))
            where.fail("component '" + field.name + "' is missing");
    }
    for (auto& [component, at] : read) {
        try {
            component->Loaded();
        } catch (const Exception& error) {
            // Thrown again with the component's path in front: "x" becomes "Form definition
            // Form1.Edit1: x".
            at.fail(error.Message);
        }
    }
}
