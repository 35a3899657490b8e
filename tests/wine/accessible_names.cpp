// SPDX-License-Identifier: MIT
// Asks Active Accessibility what a screen reader learns of udplamp.exe's
// window: the role and name of the window, of each field, of the status line
// and of each bulb picture, and which changes are announced. Prints one
// "what=value" line each; a name's characters outside printable ASCII are
// written as \x{HHHH}.
//
// Usage: accessible_names form <window class>
//            lines "Window=", "Client=", "Edit1=" to "Edit3=" (the fields from
//            top to bottom), "StatusBar1=", "Image1=" and "Image2=" (the
//            pictures in the order they were made), each "role|name", the
//            pictures' with "visible|" or "hidden|" before; then "Tabs=" with
//            the fields in the order the Tab key moves through them, and
//            "Before=" with the text of the window just before each field in
//            the stacking order, where Windows looks for a field's label
//        accessible_names events <window class> <seconds>
//            prints "ready", then for each show, hide, state change and name
//            change announced by the window's controls within the given time
//            a line "show=", "hide=", "statechange=" or "namechange=", then
//            the control's name and what it is then, as above

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string printable(const wchar_t* text, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        wchar_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\x{%04X}", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

// Roles by the names readers use; any other by its number.
std::string roleName(long role)
{
    switch (role) {
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_TEXT: return "editable text";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_STATUSBAR: return "status bar";
    default: return "role " + std::to_string(role);
    }
}

std::string describe(IAccessible* object, long child)
{
    if (!object)
        return "none|";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    std::string role = "none";
    VARIANT answer;
    VariantInit(&answer);
    HRESULT result = object->get_accRole(self, &answer);
    if (SUCCEEDED(result) && answer.vt == VT_I4)
        role = roleName(answer.lVal);
    else if (FAILED(result))
        role = "error";
    VariantClear(&answer);
    BSTR name = nullptr;
    result = object->get_accName(self, &name);
    std::string text = result == S_OK && name ? printable(name, SysStringLen(name)) : "";
    if (FAILED(result))
        text = "(error)";
    SysFreeString(name);
    return role + "|" + text;
}

std::string describeWindow(HWND window, LONG objectId)
{
    IAccessible* object = nullptr;
    HRESULT result = AccessibleObjectFromWindow(
        window, static_cast<DWORD>(objectId), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(result)) {
        char code[32];
        std::snprintf(code, sizeof code, "none (0x%08lX)|", static_cast<unsigned long>(result));
        return code;
    }
    std::string text = describe(object, CHILDID_SELF);
    object->Release();
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool isClass(HWND window, const wchar_t* name)
{
    return _wcsicmp(classOf(window).c_str(), name) == 0;
}

bool isPicture(HWND child)
{
    return isClass(child, L"Static") && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

// The form's controls by the names the program gives them: "Edit1" to "Edit3"
// from top to bottom, "StatusBar1", "Image1" and "Image2" in the order made.
std::vector<std::pair<std::string, HWND>> controlsOf(HWND form)
{
    std::vector<HWND> all;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        all.push_back(child);
    std::vector<HWND> edits;
    std::copy_if(all.begin(), all.end(), std::back_inserter(edits), [](HWND child) { return isClass(child, L"Edit"); });
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
        RECT first, second;
        GetWindowRect(a, &first);
        GetWindowRect(b, &second);
        return first.top < second.top;
    });
    std::vector<std::pair<std::string, HWND>> named;
    for (std::size_t i = 0; i < edits.size(); ++i)
        named.emplace_back("Edit" + std::to_string(i + 1), edits[i]);
    for (HWND child : all) {
        if (isClass(child, L"msctls_statusbar32"))
            named.emplace_back("StatusBar1", child);
    }
    // A child window is made at the bottom of the stacking order, so the
    // pictures come in the order they were made.
    std::vector<HWND> pictures;
    std::copy_if(all.begin(), all.end(), std::back_inserter(pictures), isPicture);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        named.emplace_back("Image" + std::to_string(i + 1), pictures[i]);
    return named;
}

std::string describeControl(const std::string& what, HWND window)
{
    std::string text = describeWindow(window, OBJID_CLIENT);
    if (what.rfind("Image", 0) == 0)
        return (IsWindowVisible(window) ? "visible|" : "hidden|") + text;
    return text;
}

int printForm(const wchar_t* windowClass)
{
    HWND form = FindWindowW(windowClass, nullptr);
    if (!form) {
        std::printf("no window\n");
        return 1;
    }
    std::printf("Window=%s\n", describeWindow(form, OBJID_WINDOW).c_str());
    std::printf("Client=%s\n", describeWindow(form, OBJID_CLIENT).c_str());
    std::vector<std::pair<std::string, HWND>> controls = controlsOf(form);
    for (const auto& [what, window] : controls)
        std::printf("%s=%s\n", what.c_str(), describeControl(what, window).c_str());
    auto nameOf = [&](HWND window) {
        for (const auto& [what, control] : controls) {
            if (control == window)
                return what;
        }
        return std::string("?");
    };
    // The dialog manager's order, which the program's message loop uses for Tab.
    std::string tabs;
    HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
    for (HWND at = first; at; at = GetNextDlgTabItem(form, at, FALSE)) {
        tabs += (tabs.empty() ? "" : ",") + nameOf(at);
        if (GetNextDlgTabItem(form, at, FALSE) == first || tabs.size() > 200)
            break;
    }
    std::printf("Tabs=%s\n", tabs.c_str());
    std::string before;
    for (const auto& [what, window] : controls) {
        if (what.rfind("Edit", 0) != 0)
            continue;
        HWND previous = GetWindow(window, GW_HWNDPREV);
        wchar_t text[128] = {};
        int length = previous ? GetWindowTextW(previous, text, 128) : 0;
        before += (before.empty() ? "" : ",") + what + ":" + printable(text, static_cast<std::size_t>(length));
    }
    std::printf("Before=%s\n", before.c_str());
    return 0;
}

HWND watchedForm = nullptr;

void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
{
    if (!window || GetParent(window) != watchedForm)
        return;
    const char* kind = event == EVENT_OBJECT_SHOW ? "show"
        : event == EVENT_OBJECT_HIDE              ? "hide"
        : event == EVENT_OBJECT_STATECHANGE       ? "statechange"
        : event == EVENT_OBJECT_NAMECHANGE        ? "namechange"
                                                  : nullptr;
    if (!kind)
        return;
    for (const auto& [what, control] : controlsOf(watchedForm)) {
        if (control != window)
            continue;
        std::string about = what;
        if (event == EVENT_OBJECT_NAMECHANGE) {
            IAccessible* object = nullptr;
            VARIANT child;
            VariantInit(&child);
            if (SUCCEEDED(AccessibleObjectFromEvent(
                    window, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object, &child))) {
                about += " " + describe(object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF);
                object->Release();
            }
        } else {
            about += " " + describeControl(what, window);
        }
        std::printf("%s=%s\n", kind, about.c_str());
        std::fflush(stdout);
    }
}

int printEvents(const wchar_t* windowClass, int seconds)
{
    watchedForm = FindWindowW(windowClass, nullptr);
    if (!watchedForm) {
        std::printf("no window\n");
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(watchedForm, &process);
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, &heard, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        std::printf("no hook\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    UnhookWinEvent(hook);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    CoInitialize(nullptr);
    int status = 2;
    if (argc == 3 && std::wstring(argv[1]) == L"form")
        status = printForm(argv[2]);
    else if (argc == 4 && std::wstring(argv[1]) == L"events")
        status = printEvents(argv[2], _wtoi(argv[3]));
    else
        std::fprintf(stderr, "usage: accessible_names form <window class> | events <window class> <seconds>\n");
    CoUninitialize();
    return status;
}
