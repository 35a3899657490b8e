// SPDX-License-Identifier: MIT
#include "Win32Accessible.h"

#include <oleacc.h>

#include <vector>

namespace {

// What a described window tells about itself; lives as long as its window.
struct Description {
    LONG objectId;
    long role;
    std::wstring name;
    WNDPROC previous; // the window's own procedure, which does the rest
};

// Active Accessibility and COM, loaded when a reader first asks, so that the
// program starts as fast as without them; null where they cannot be loaded.
struct Accessibility {
    decltype(&CoInitializeEx) coInitializeEx;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject;
    decltype(&LresultFromObject) lresultFromObject;
    decltype(&SysAllocStringLen) sysAllocStringLen;
    decltype(&VariantChangeType) variantChangeType;
    decltype(&VariantClear) variantClear;
};

// From the system folder only. A DLL found by its bare name may come from the
// program's own folder first, and oleacc.dll is not among the DLLs Windows
// always takes from its own folder: one dropped beside udplamp.exe (a
// Downloads folder) would run as soon as a screen reader asks the window.
HMODULE loadSystemLibrary(const wchar_t* library)
{
    if (HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // Vista and 7 without update KB2533623 know no such flag: the full path
    // then, its own dependencies searched from there.
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += library;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <class Function> Function function(const wchar_t* library, const char* name)
{
    HMODULE module = loadSystemLibrary(library); // stays loaded for the program's life
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

const Accessibility* accessibility()
{
    static const Accessibility loaded {
        function<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx"),
        function<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject"),
        function<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
        function<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen"),
        function<decltype(&VariantChangeType)>(L"oleaut32.dll", "VariantChangeType"),
        function<decltype(&VariantClear)>(L"oleaut32.dll", "VariantClear"),
    };
    bool complete = loaded.coInitializeEx && loaded.createStdAccessibleObject && loaded.lresultFromObject
        && loaded.sysAllocStringLen && loaded.variantChangeType && loaded.variantClear;
    return complete ? &loaded : nullptr;
}

// The described windows, all the GUI thread's: a handful. Kept here rather
// than in a window property, as every message to a described window asks for
// its Description, and under Wine each GetPropW is a call to the wineserver.
// Never destroyed: the forms' windows go when the GUI thread's storage goes,
// which with this toolchain is after the statics (the process's exit runs
// them first), and a window going asks for its description here.
std::vector<std::pair<HWND, Description*>>& described()
{
    static auto& all = *new std::vector<std::pair<HWND, Description*>>();
    return all;
}

Description* descriptionOf(HWND window)
{
    for (const auto& [handle, description] : described()) {
        if (handle == window)
            return description;
    }
    return nullptr;
}

void forget(HWND window)
{
    auto& all = described();
    std::erase_if(all, [window](const auto& entry) { return entry.first == window; });
}

bool isSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// An optional argument left out, as IDispatch callers pass it.
bool isMissing(const VARIANT& argument)
{
    return argument.vt == VT_EMPTY || (argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND);
}

// The system's own accessible object for a window's contents, with the name
// and role of its Description. It asks the window at each call, so that an
// object a reader keeps follows later changes, and answers nothing once the
// window has gone.
//
// Every interface it hands out is its own, forwarding to the system's object
// where it adds nothing: COM tells objects apart by the IUnknown any of their
// interfaces answers, and an interface of the system's object would answer
// the system's, lead back to its IAccessible without this name and role, and
// keep it alive past this one.
class DescribedObject final : public IAccessible, public IOleWindow, public IEnumVARIANT, public IAccIdentity {
public:
    DescribedObject(HWND window, IAccessible* standard)
        : m_window(window)
        , m_standard(standard)
    {
    }
    DescribedObject(const DescribedObject&) = delete;
    DescribedObject& operator=(const DescribedObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, __uuidof(IAccessible)))
            return hand(static_cast<IAccessible*>(this), object);
        // The window handle, the children and the identity string, where the
        // system's object has them; nothing else, as whatever else it offers
        // (IServiceProvider's other objects) would answer without this name.
        if (IsEqualIID(id, __uuidof(IOleWindow)))
            return offer(id, m_standardWindow, static_cast<IOleWindow*>(this), object);
        if (IsEqualIID(id, __uuidof(IEnumVARIANT)))
            return offer(id, m_standardChildren, static_cast<IEnumVARIANT*>(this), object);
        if (IsEqualIID(id, IID_IAccIdentity))
            return offer(id, m_standardIdentity, static_cast<IAccIdentity*>(this), object);
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!isSelf(child))
            return m_standard->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = nullptr;
        const Description* description = descriptionOf(m_window);
        if (!description)
            return E_FAIL;
        if (description->name.empty())
            return S_FALSE;
        *name
            = accessibility()->sysAllocStringLen(description->name.data(), static_cast<UINT>(description->name.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        const Description* description = descriptionOf(m_window);
        if (!isSelf(child) || (description && description->role == kSystemRole))
            return m_standard->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        if (!description)
            return E_FAIL;
        role->vt = VT_I4;
        role->lVal = description->role;
        return S_OK;
    }

    // Everything else is the system's own answer.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    // A client that asks by number (a script, or a reader through IDispatch)
    // gets the same name and role as through IAccessible; the system's object
    // would give its own. The rest are its answers either way.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        if ((member != DISPID_ACC_NAME && member != DISPID_ACC_ROLE) || !(flags & DISPATCH_PROPERTYGET))
            return m_standard->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
        if (!IsEqualIID(id, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (!parameters)
            return E_INVALIDARG;
        if (parameters->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (parameters->cArgs > 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        if (parameters->cArgs == 1 && !isMissing(parameters->rgvarg[0])
            && FAILED(accessibility()->variantChangeType(&child, &parameters->rgvarg[0], 0, VT_I4))) {
            if (argumentError)
                *argumentError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        VARIANT answer;
        answer.vt = VT_EMPTY;
        HRESULT outcome;
        if (member == DISPID_ACC_NAME) {
            answer.vt = VT_BSTR;
            answer.bstrVal = nullptr;
            outcome = get_accName(child, &answer.bstrVal);
        } else {
            outcome = get_accRole(child, &answer);
        }
        if (FAILED(outcome)) {
            if (exception) {
                *exception = EXCEPINFO {};
                exception->scode = outcome;
            }
            return DISP_E_EXCEPTION;
        }
        if (result)
            *result = answer;
        else
            accessibility()->variantClear(&answer);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return m_standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return m_standard->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return m_standard->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return m_standard->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return m_standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

    // IOleWindow: the window, the system's answer.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override { return m_standardWindow->GetWindow(window); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override
    {
        return m_standardWindow->ContextSensitiveHelp(enter);
    }

    // IEnumVARIANT: the children, the system's answer.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* children, ULONG* fetched) override
    {
        return m_standardChildren->Next(count, children, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return m_standardChildren->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return m_standardChildren->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return m_standardChildren->Clone(copy); }

    // IAccIdentity: how the system tells this object from others of the window.
    HRESULT STDMETHODCALLTYPE GetIdentityString(DWORD child, BYTE** identity, DWORD* length) override
    {
        return m_standardIdentity->GetIdentityString(child, identity, length);
    }

private:
    ~DescribedObject()
    {
        for (IUnknown* standard : { static_cast<IUnknown*>(m_standardWindow),
                 static_cast<IUnknown*>(m_standardChildren), static_cast<IUnknown*>(m_standardIdentity) }) {
            if (standard)
                standard->Release();
        }
        m_standard->Release();
    }

    HRESULT hand(IUnknown* mine, void** object)
    {
        *object = mine;
        AddRef();
        return S_OK;
    }

    // Hands out one of this object's interfaces that forwards to the system's
    // object, once that is known to have it.
    template <class Interface> HRESULT offer(REFIID id, Interface*& standard, Interface* ours, void** object)
    {
        if (!standard && FAILED(m_standard->QueryInterface(id, reinterpret_cast<void**>(&standard)))) {
            standard = nullptr;
            return E_NOINTERFACE;
        }
        return hand(ours, object);
    }

    LONG m_references = 1;
    HWND m_window;
    IAccessible* m_standard;
    IOleWindow* m_standardWindow = nullptr;
    IEnumVARIANT* m_standardChildren = nullptr;
    IAccIdentity* m_standardIdentity = nullptr;
};

LRESULT answerGetObject(HWND window, LONG objectId, WPARAM flags)
{
    const Accessibility* api = accessibility();
    if (!api)
        return 0;
    // Objects handed to other processes need the thread in a COM apartment.
    static const bool apartment = SUCCEEDED(api->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)apartment;
    IAccessible* standard = nullptr;
    if (FAILED(api->createStdAccessibleObject(
            window, objectId, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    auto* object = new DescribedObject(window, standard);
    LRESULT answer = api->lresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(object));
    object->Release();
    return answer;
}

LRESULT CALLBACK describedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Description* description = descriptionOf(window);
    if (!description)
        return DefWindowProcW(window, message, wParam, lParam);
    WNDPROC previous = description->previous;
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == description->objectId) {
        if (LRESULT answer = answerGetObject(window, description->objectId, wParam))
            return answer;
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        forget(window);
        delete description;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace

void describeToAccessibility(HWND window, LONG objectId, long role, std::wstring name)
{
    if (Description* description = descriptionOf(window)) {
        description->role = role;
        if (description->name == name)
            return;
        description->name = std::move(name);
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, description->objectId, CHILDID_SELF);
        return;
    }
    auto* description = new Description { objectId, role, std::move(name), nullptr };
    described().emplace_back(window, description);
    description->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&describedWindowProcedure)));
}

void announceStateChange(HWND window)
{
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}
