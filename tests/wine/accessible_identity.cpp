// SPDX-License-Identifier: MIT
// The accessible object that the backend (platform/win32/Win32Accessible.cpp)
// gives a described window, asked by a client in the same process, where COM
// hands over the object itself: a client in another process holds a proxy,
// which answers IUnknown by itself and so would hide a wrong answer. For each
// kind of window the program describes:
//
// - every interface the object hands out answers QueryInterface(IUnknown)
//   with one and the same pointer, COM's rule for telling objects apart, and
//   leads back to the IAccessible with the window's own name and role;
// - IDispatch::Invoke, as a script or a reader asking by number calls it,
//   gives that name and role too, with the child left out or given.
//
// Needs a display (Wine makes no window without one). Prints a line for each
// fault and exits 1, or prints "PASS".

#include "SelfCheck.h"
#include "Win32Accessible.h"

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // the names here are ASCII
}

struct Case {
    const char* what;
    HWND window;
    LONG objectId;
    long describedRole; // kSystemRole: the system's own
    long role; // what a client should get
    std::wstring name;
};

// The name and role through IAccessible.
void checkAccessible(IAccessible* object, const Case& c, const std::string& through)
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    HRESULT result = object->get_accName(self, &name);
    check(result == S_OK && name && name == c.name,
        std::string(c.what) + ": the name through " + through + " is not '" + narrow(c.name) + "'");
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    result = object->get_accRole(self, &role);
    check(SUCCEEDED(result) && role.vt == VT_I4 && role.lVal == c.role,
        std::string(c.what) + ": the role through " + through + " is not " + std::to_string(c.role));
    VariantClear(&role);
}

// The name and role through IDispatch::Invoke, the child given as the
// arguments say (none: left out).
void checkInvoke(IDispatch* dispatch, const Case& c, VARIANT* arguments, UINT count, const std::string& how)
{
    DISPPARAMS parameters { arguments, nullptr, count, 0 };
    VARIANT answer;
    VariantInit(&answer);
    HRESULT result = dispatch->Invoke(
        DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters, &answer, nullptr, nullptr);
    check(result == S_OK && answer.vt == VT_BSTR && answer.bstrVal && answer.bstrVal == c.name,
        std::string(c.what) + ": Invoke(accName) " + how + " does not give '" + narrow(c.name) + "'");
    VariantClear(&answer);
    result = dispatch->Invoke(
        DISPID_ACC_ROLE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters, &answer, nullptr, nullptr);
    check(result == S_OK && answer.vt == VT_I4 && answer.lVal == c.role,
        std::string(c.what) + ": Invoke(accRole) " + how + " does not give " + std::to_string(c.role));
    VariantClear(&answer);
}

void checkCase(const Case& c)
{
    describeToAccessibility(c.window, c.objectId, c.describedRole, c.name);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(
            c.window, static_cast<DWORD>(c.objectId), __uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
        check(false, std::string(c.what) + ": no accessible object");
        return;
    }
    IUnknown* identity = nullptr;
    object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    check(identity != nullptr, std::string(c.what) + ": no IUnknown");

    struct Interface {
        const char* name;
        const IID& id;
    };
    // What the system's object has, on Windows and under Wine: IOleWindow is
    // how oleacc finds an object's window, IEnumVARIANT its children.
    const Interface interfaces[] = {
        { "IAccessible", __uuidof(IAccessible) },
        { "IDispatch", IID_IDispatch },
        { "IOleWindow", IID_IOleWindow },
        { "IEnumVARIANT", IID_IEnumVARIANT },
    };
    for (const Interface& asked : interfaces) {
        IUnknown* held = nullptr;
        if (FAILED(object->QueryInterface(asked.id, reinterpret_cast<void**>(&held)))) {
            check(false, std::string(c.what) + ": no " + asked.name);
            continue;
        }
        IUnknown* itsIdentity = nullptr;
        held->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&itsIdentity));
        check(
            itsIdentity == identity, std::string(c.what) + ": IUnknown through " + asked.name + " is another object's");
        IAccessible* back = nullptr;
        held->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&back));
        check(back == object, std::string(c.what) + ": IAccessible through " + asked.name + " is another object's");
        if (back) {
            checkAccessible(back, c, std::string(asked.name) + "'s IAccessible");
            back->Release();
        }
        if (itsIdentity)
            itsIdentity->Release();
        held->Release();
    }

    IOleWindow* oleWindow = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&oleWindow)))) {
        HWND window = nullptr;
        check(SUCCEEDED(oleWindow->GetWindow(&window)) && window == c.window,
            std::string(c.what) + ": IOleWindow names another window");
        oleWindow->Release();
    }

    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        checkInvoke(dispatch, c, nullptr, 0, "with the child left out");
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        checkInvoke(dispatch, c, &child, 1, "for CHILDID_SELF");
        // A script's small number comes as a 2-byte integer.
        child.vt = VT_I2;
        child.iVal = CHILDID_SELF;
        checkInvoke(dispatch, c, &child, 1, "for CHILDID_SELF as VT_I2");
        VARIANT reference;
        reference.vt = VT_VARIANT | VT_BYREF;
        reference.pvarVal = &child;
        checkInvoke(dispatch, c, &reference, 1, "for CHILDID_SELF by reference");
        child.vt = VT_ERROR;
        child.scode = DISP_E_PARAMNOTFOUND;
        checkInvoke(dispatch, c, &child, 1, "with the child marked missing");
        dispatch->Release();
    }
    checkAccessible(object, c, "IAccessible");
    if (identity)
        identity->Release();
    object->Release();
}

} // namespace

int wmain()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"AccessibleIdentityProbe";
    RegisterClassW(&windowClass);
    HWND form = CreateWindowExW(0, L"AccessibleIdentityProbe", L"Probe", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
        nullptr, windowClass.hInstance, nullptr);
    HWND picture = CreateWindowExW(
        0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 52, 54, form, nullptr, windowClass.hInstance, nullptr);
    HWND field = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"text", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 70, 10, 120,
        24, form, nullptr, windowClass.hInstance, nullptr);
    if (!form || !picture || !field) {
        std::printf("FAIL: could not make the windows\n");
        return 1;
    }
    // As the program describes its form, a bulb and a field.
    const Case cases[] = {
        { "form", form, OBJID_WINDOW, ROLE_SYSTEM_WINDOW, ROLE_SYSTEM_WINDOW, L"Lamp window" },
        { "picture", picture, OBJID_CLIENT, ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_GRAPHIC, L"Lamp on" },
        { "field", field, OBJID_CLIENT, kSystemRole, ROLE_SYSTEM_TEXT, L"Message" },
    };
    for (const Case& c : cases)
        checkCase(c);
    DestroyWindow(form);
    CoUninitialize();
    return verdict();
}
