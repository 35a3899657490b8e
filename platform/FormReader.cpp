/*
 * Fills a form from its JSON definition: its own properties first, then its components in list
 * order, then the links from labels to controls. Each kind of component has a table from property
 * name to setter, and one shared loop walks an object's keys through that table. The setters check
 * the JSON type before storing a value. The first mismatch throws an Exception naming the path of
 * the bad value, and whatever was read before it stays in the form. Handlers and fields are tied
 * through the names the form publishes, so the definition and the class must agree.
 */
#include "FormReader.h"

#include "Nmudp.h"
#include "Resources.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TStatusBar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using nlohmann::json;

namespace {

// Where an error was found, for its message: "Form1.Edit1.Text".
struct Context {
    // Grows by one dotted part for each level entered. It begins as the class name and switches to
    // the form's name once that is read.
    std::string path;
    [[noreturn]] void fail(const std::string& what) const { throw Exception("Form definition " + path + ": " + what); }
};

// Accepts only a JSON string, so a missing entry, passed in as null, fails here too. The cast to
// unsigned char matters where char is signed: byte 0xC3 would otherwise be -61 and pass as below
// 0x80.
AnsiString text(const json& value, const Context& where)
{
    if (!value.is_string())
        where.fail("expected a text");
    const std::string& utf8 = value.get_ref<const std::string&>();
    // Texts are stored as plain ASCII so that every backend reads them alike.
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        where.fail("texts must be ASCII");
    return utf8;
}

// Takes whole numbers from -1000000 to 1000000, tested as long long before narrowing to int. 800
// passes, 1500000 fails, and so does 1.0, which the parser holds as a floating number.
int integer(const json& value, const Context& where)
{
    if (!value.is_number_integer() || value.get<long long>() < -1000000 || value.get<long long>() > 1000000)
        where.fail("expected a whole number");
    return value.get<int>();
}

bool boolean(const json& value, const Context& where)
{
    if (!value.is_boolean())
        where.fail("expected true or false");
    return value.get<bool>();
}

// Looks the handler up by exact name among the form's published methods and binds it to this form.
// There is no return after the loop because fail never returns.
EventHandler method(TForm& form, const json& value, const Context& where)
{
    AnsiString name = text(value, where);
    for (const PublishedMethod& published : form.published().methods) {
        if (published.name == name)
            return published.bind(form);
    }
    where.fail("no handler named '" + name + "'");
}

// The published handler is a variant over the event types, so a name that exists can still have
// the wrong signature. Testing the alternative first turns that into an error with a path instead
// of std::bad_variant_access.
template <class Event>
Event event(TForm& form, const json& value, const Context& where)
{
    EventHandler handler = method(form, value, where);
    if (!std::holds_alternative<Event>(handler))
        where.fail("handler '" + value.get<std::string>() + "' does not fit this event");
    return std::get<Event>(std::move(handler));
}

// Every setter has the same signature, form included, though only events use the form: binding a
// handler needs it.
template <class Component>
using Setters = std::map<std::string, std::function<void(Component&, TForm&, const json&, const Context&)>>;

// The last branch takes any key that is not one of the first three, so callers must pass only the
// four bounds names.
void readBounds(TControl& control, const std::string& key, const json& value, const Context& where)
{
    int number = integer(value, where);
    if (key == "Left")
        control.Left = number;
    else if (key == "Top")
        control.Top = number;
    else if (key == "Width")
        control.Width = number;
    else
        control.Height = number;
}

// The base table for visible controls. Each kind copies it and adds its own entries, so a property
// added here becomes valid for all of them.
template <class Control>
Setters<Control> controlSetters()
{
    Setters<Control> setters;
    for (const char* key : {"Left", "Top", "Width", "Height"}) {
        // The key is captured as a std::string because readBounds compares and takes one; a single
        // lambda body then serves all four bounds.
        setters[key] = [key = std::string(key)](Control& c, TForm&, const json& v, const Context& w) { readBounds(c, key, v, w); };
    }
    setters["Visible"] = [](Control& c, TForm&, const json& v, const Context& w) { c.Visible.assignQuietly(boolean(v, w)); };
    return setters;
}

// Runs the matching setter for each key of one JSON object. The parser keeps keys sorted, so
// Height is set before Left whatever the file's order, and no setter may count on another having
// run first.
template <class Component>
void applyProperties(Component& component, TForm& form, const json& object, const Setters<Component>& setters,
    const Context& where)
{
    for (const auto& [key, value] : object.items()) {
        // These keys describe the object itself and are read by the callers, so they must not
        // reach the unknown-property check.
        if (key == "class" || key == "name" || key == "components")
            continue;
        // The match is exact, including case: "left" is refused rather than ignored, so a misspelt
        // property cannot go unnoticed.
        auto setter = setters.find(key);
        if (setter == setters.end())
            where.fail("unknown property '" + key + "'");
        setter->second(component, form, value, Context{where.path + "." + key});
    }
}

const Setters<TLabel>& labelSetters()
{
    // Built once, on the first call. The lambda called on the spot lets the base table be extended
    // while the finished one stays const.
    static const Setters<TLabel> setters = [] {
        auto s = controlSetters<TLabel>();
        s["Caption"] = [](TLabel& c, TForm&, const json& v, const Context& w) { c.Caption.assignQuietly(text(v, w)); };
        s["AutoSize"] = [](TLabel& c, TForm&, const json& v, const Context& w) { c.AutoSize = boolean(v, w); };
        // A name, resolved once every component is read: the control may come later.
        s["FocusControl"] = [](TLabel&, TForm&, const json& v, const Context& w) { text(v, w); };
        return s;
    }();
    return setters;
}

const Setters<TEdit>& editSetters()
{
    static const Setters<TEdit> setters = [] {
        auto s = controlSetters<TEdit>();
        s["Text"] = [](TEdit& c, TForm&, const json& v, const Context& w) { c.Text.assignQuietly(text(v, w)); };
        s["TabOrder"] = [](TEdit& c, TForm&, const json& v, const Context& w) { c.TabOrder = integer(v, w); };
        return s;
    }();
    return setters;
}

const Setters<TImage>& imageSetters()
{
    static const Setters<TImage> setters = [] {
        auto s = controlSetters<TImage>();
        s["AutoSize"] = [](TImage& c, TForm&, const json& v, const Context& w) { c.AutoSize = boolean(v, w); };
        s["Hint"] = [](TImage& c, TForm&, const json& v, const Context& w) { c.Hint.assignQuietly(text(v, w)); };
        s["Picture"] = [](TImage& c, TForm&, const json& v, const Context& w) {
            // Loading stays outside the try, so a failure there keeps its own message; only a
            // decoding error is reworded with the property's path.
            std::string data = loadResource(text(v, w));
            try {
                // The picture is replaced only after decoding succeeds, as a throw skips the
                // assignment.
                c.Picture = decodeJpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size());
            } catch (const Exception& error) {
                w.fail(error.Message);
            }
        };
        return s;
    }();
    return setters;
}

const Setters<TStatusBar>& statusBarSetters()
{
    static const Setters<TStatusBar> setters = [] {
        auto s = controlSetters<TStatusBar>();
        s["SimpleText"] = [](TStatusBar& c, TForm&, const json& v, const Context& w) { c.SimpleText.assignQuietly(text(v, w)); };
        return s;
    }();
    return setters;
}

const Setters<TNMUDP>& udpSetters()
{
    static const Setters<TNMUDP> setters = {
        // Stored, not applied: the socket opens when a handler sets the port.
        {"LocalPort", [](TNMUDP& c, TForm&, const json& v, const Context& w) { c.LocalPort.assignQuietly(integer(v, w)); }},
        {"OnDataReceived", [](TNMUDP& c, TForm& f, const json& v, const Context& w) { c.OnDataReceived = event<TOnReceive>(f, v, w); }},
    };
    return setters;
}

const Setters<TForm>& formSetters()
{
    // For the form, component and owner are the same object, so the setters use the first argument
    // and leave the second unnamed. OnCreate is only stored here; the application runs it after
    // the whole definition is read.
    static const Setters<TForm> setters = {
        {"Caption", [](TForm& f, TForm&, const json& v, const Context& w) { f.Caption.assignQuietly(text(v, w)); }},
        {"Left", [](TForm& f, TForm&, const json& v, const Context& w) { f.Left = integer(v, w); }},
        {"Top", [](TForm& f, TForm&, const json& v, const Context& w) { f.Top = integer(v, w); }},
        {"Width", [](TForm& f, TForm&, const json& v, const Context& w) { f.Width = integer(v, w); }},
        {"Height", [](TForm& f, TForm&, const json& v, const Context& w) { f.Height = integer(v, w); }},
        {"Color", [](TForm& f, TForm&, const json& v, const Context& w) { f.Color = text(v, w); }},
        {"PixelsPerInch", [](TForm& f, TForm&, const json& v, const Context& w) { f.PixelsPerInch = integer(v, w); }},
        {"TextHeight", [](TForm& f, TForm&, const json& v, const Context& w) { f.TextHeight = integer(v, w); }},
        {"OldCreateOrder", [](TForm& f, TForm&, const json& v, const Context& w) { f.OldCreateOrder = boolean(v, w); }},
        {"OnCreate", [](TForm& f, TForm&, const json& v, const Context& w) { f.OnCreate = event<TNotifyEvent>(f, v, w); }},
        {"Font", [](TForm& f, TForm&, const json& v, const Context& w) {
             if (!v.is_object())
                 w.fail("expected an object");
             // Keys left out keep the font's present values, while an unknown one fails with its
             // own path, such as Form1.Font.Size.
             for (const auto& [key, value] : v.items()) {
                 Context at{w.path + "." + key};
                 if (key == "Name")
                     f.Font.Name = text(value, at);
                 else if (key == "Height")
                     f.Font.Height = integer(value, at);
                 else if (key == "Charset")
                     f.Font.Charset = text(value, at);
                 else if (key == "Color")
                     f.Font.Color = text(value, at);
                 else if (key == "Style") {
                     // Only an empty list passes: [] is accepted, while any entry, or a value that
                     // is not a list, fails.
                     if (!value.is_array() || !value.empty())
                         at.fail("only the plain style is supported");
                 } else
                     at.fail("unknown property");
             }
         }},
    };
    return setters;
}

template <class Component>
Component& makeComponent(TForm& form, const json& object, const Setters<Component>& setters, const Context& where)
{
    // Since the form owns the component at once, a setter that throws below leaks nothing: the
    // component goes with the form.
    auto* component = new Component(&form); // owned by the form from here on
    // Decided at compile time, so a component that is not a TControl is owned by the form but
    // never handed to insertControl.
    if constexpr (std::is_base_of_v<TControl, Component>)
        form.insertControl(component);
    applyProperties(*component, form, object, setters, where);
    return *component;
}

// Chooses the C++ type and its setter table from the "class" text. A new kind of component needs a
// branch here as well as a table.
TComponent& readComponent(TForm& form, const json& object, const Context& where)
{
    const std::string kind = text(object.value("class", json()), Context{where.path + ".class"});
    if (kind == "TLabel")
        return makeComponent(form, object, labelSetters(), where);
    if (kind == "TEdit")
        return makeComponent(form, object, editSetters(), where);
    if (kind == "TImage")
        return makeComponent(form, object, imageSetters(), where);
    if (kind == "TStatusBar")
        return makeComponent(form, object, statusBarSetters(), where);
    if (kind == "TNMUDP")
        return makeComponent(form, object, udpSetters(), where);
    where.fail("unknown component class '" + kind + "'");
}

// Ties each label to the control its FocusControl names, among all the
// form's components.
void resolveFocusControls(TForm& form, const json& components, const Context& where)
{
    for (const json& object : components) {
        if (!object.contains("FocusControl"))
            continue;
        // Name and target were both checked as texts while the components were read, so these
        // conversions cannot meet another type.
        const std::string name = object["name"].get<std::string>();
        Context at{where.path + "." + name + ".FocusControl"};
        const std::string target = object["FocusControl"].get<std::string>();
        auto named = [&](const std::string& wanted) {
            const auto& all = form.Components();
            auto found = std::find_if(all.begin(), all.end(), [&](TComponent* c) { return c->Name == wanted; });
            return found == all.end() ? nullptr : *found;
        };
        // An unknown name gives null and a component that is not a control fails the cast, so both
        // end in the same error.
        auto* control = dynamic_cast<TControl*>(named(target));
        if (!control)
            at.fail("no control named '" + target + "'");
        // The static cast holds because only the label table accepts FocusControl; on any other
        // kind, reading has already failed. Giving another kind that property means changing this
        // line.
        static_cast<TLabel*>(named(name))->FocusControl = control;
    }
}

} // namespace

// Entry point of the reader. The form must already publish its class name, methods and fields, as
// they are checked against the definition.
void readFormDefinition(TForm& form, std::string_view definition)
{
    const PublishedNames& published = form.published();
    Context where{published.className};
    // With exceptions turned off, a syntax error gives a discarded value, which is then reported
    // in the same form as other errors.
    json root = json::parse(definition.begin(), definition.end(), nullptr, false);
    if (root.is_discarded())
        where.fail("not valid JSON");
    if (!root.is_object())
        where.fail("expected an object");
    // A missing class reads as null, which differs from any name, so it fails here too.
    if (root.value("class", json()) != published.className)
        where.fail("stored for another class, not " + published.className);

    form.Name = text(root.value("name", json()), Context{where.path + ".name"});
    where.path = form.Name;
    applyProperties(form, form, root, formSetters(), where);

    // A form without this entry counts as having an empty list, which passes only if it publishes
    // no fields.
    const json& components = root.value("components", json::array());
    if (!components.is_array())
        where.fail("'components' must be a list");
    // Serves twice: it catches duplicates during the loop and shows afterwards which published
    // fields got no component.
    std::set<std::string> names;
    for (const json& object : components) {
        if (!object.is_object())
            where.fail("every component must be an object");
        AnsiString name = text(object.value("name", json()), Context{where.path + ".name"});
        Context at{where.path + "." + name};
        if (!names.insert(name).second)
            at.fail("a second component of this name");
        TComponent& component = readComponent(form, object, at);
        component.Name = name;
        // The component is already built and owned by the form when its field is looked up, so a
        // failure from here on leaves it to the form to destroy.
        auto field = std::find_if(published.fields.begin(), published.fields.end(),
            [&](const PublishedField& f) { return f.name == name; });
        if (field == published.fields.end())
            at.fail("the form has no field of this name");
        if (!field->bind(form, component))
            at.fail("is not of the kind its field holds");
    }
    // The loop above refused components without a field; this refuses fields without a component.
    // Together they ensure that handlers find every published field bound.
    for (const PublishedField& field : published.fields) {
        if (!names.count(field.name))
            where.fail("component '" + field.name + "' is missing");
    }
    // Must come last, since a label may name a control listed after it and the search goes by the
    // Name set in the loop.
    resolveFocusControls(form, components, where);
}
