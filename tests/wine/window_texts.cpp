// SPDX-License-Identifier: MIT
// Reads back through the window system what a window of udplamp.exe shows, as
// another program on the desktop would: the texts of its fields and status
// line, where they, the labels and the bulb pictures are, how wide each
// label's caption is drawn, which picture is visible, the first character a
// field shows, or the text of an error box. Prints one
// "name=value" line each; in a value, a character outside printable ASCII or
// "\" is written as \xHH, its byte in the program's code page
// (Windows-1252), or as \uHHHH when the page lacks it.
//
// Usage: window_texts form <window class>   the main window
//        window_texts box <caption>         the error box
//        window_texts menu <window class> open|close
//                                           the main window's system menu
//        window_texts focus <window class>  which field has the focus
//        window_texts icons <program>        the program's window icons
//        window_texts watch <window class> <milliseconds>
//                                           the main window as "form" gives
//                                           it, again and again, each time
//                                           followed by a line "--", until
//                                           the window is gone

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Asked of the window itself with WM_GETTEXT, which the system carries across
// processes; GetWindowText would only give a control's caption, not its text.
std::wstring wideTextOf(HWND window)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    std::vector<wchar_t> wide(answer + 1);
    answer = 0;
    SendMessageTimeoutW(
        window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG, 5000, &answer);
    return std::wstring(wide.data(), std::min<std::size_t>(answer, wide.size()));
}

std::string textOf(HWND window)
{
    const std::wstring wide = wideTextOf(window);
    std::string escaped;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t unit = wide[i];
        if (unit >= 0x20 && unit < 0x7F && unit != '\\') {
            escaped.push_back(static_cast<char>(unit));
            continue;
        }
        char byte = 0;
        BOOL lacking = FALSE;
        const int size = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &unit, 1, &byte, 1, nullptr, &lacking);
        char hex[16];
        if (size == 1 && !lacking)
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(byte));
        else
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
        escaped += hex;
    }
    return escaped;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

RECT clientPlace(HWND child)
{
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// "WxH at L,T" in the parent's client area.
std::string placeText(HWND child)
{
    RECT place = clientPlace(child);
    char text[64];
    std::snprintf(text, sizeof text, "%ldx%ld at %ld,%ld", place.right - place.left, place.bottom - place.top,
        place.left, place.top);
    return text;
}

bool isPicture(HWND child)
{
    return _wcsicmp(classOf(child).c_str(), L"Static") == 0
        && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

bool isLabel(HWND child)
{
    return _wcsicmp(classOf(child).c_str(), L"Static") == 0 && !isPicture(child);
}

// How wide the system draws a label's caption, up to its last character that
// is not a blank, in the form's stored font ("MS Sans Serif", 14 pixels high
// at 120 dpi) scaled to the screen. Measured here, as the font the label
// holds is a handle of the program's own process.
long captionNeeds(const std::wstring& caption)
{
    const std::wstring drawn = caption.substr(0, caption.find_last_not_of(L' ') + 1);
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(MulDiv(-14, GetDeviceCaps(screen, LOGPIXELSY), 120), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        L"MS Sans Serif");
    HGDIOBJ previous = SelectObject(screen, font);
    RECT needed { 0, 0, 0, 0 };
    DrawTextW(screen, drawn.c_str(), static_cast<int>(drawn.size()), &needed,
        DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return needed.right - needed.left;
}

// The fields from top to bottom: port, message, sender.
std::vector<HWND> editsOf(HWND form)
{
    std::vector<HWND> all = children(form);
    std::vector<HWND> edits;
    std::copy_if(all.begin(), all.end(), std::back_inserter(edits),
        [](HWND child) { return _wcsicmp(classOf(child).c_str(), L"Edit") == 0; });
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) { return clientPlace(a).top < clientPlace(b).top; });
    return edits;
}

int printForm(const wchar_t* windowClass)
{
    HWND form = FindWindowW(windowClass, nullptr);
    if (!form) {
        std::printf("no window\n");
        return 1;
    }
    std::printf("Caption=%s\n", textOf(form).c_str());
    std::vector<HWND> all = children(form);
    std::vector<HWND> edits = editsOf(form);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        std::printf("Edit%zu=%s\n", i + 1, textOf(edits[i]).c_str());
        // For a single-line edit, the index of the first character it shows.
        DWORD_PTR first = 0;
        SendMessageTimeoutW(edits[i], EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 5000, &first);
        std::printf("Edit%zuFirst=%u\n", i + 1, static_cast<unsigned>(first));
        std::printf("Edit%zuPlace=%s\n", i + 1, placeText(edits[i]).c_str());
    }

    for (HWND child : all) {
        if (_wcsicmp(classOf(child).c_str(), L"msctls_statusbar32") == 0) {
            std::printf("StatusBar1=%s\n", textOf(child).c_str());
            std::printf("StatusBar1Place=%s\n", placeText(child).c_str());
        }
    }
    RECT client;
    GetClientRect(form, &client);
    std::printf("Client=%ldx%ld\n", client.right, client.bottom);
    RECT outer;
    GetWindowRect(form, &outer);
    std::printf("Outer=%ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top);

    // The labels from top to bottom, each with the width its caption needs.
    std::vector<HWND> labels;
    std::copy_if(all.begin(), all.end(), std::back_inserter(labels), isLabel);
    std::sort(labels.begin(), labels.end(), [](HWND a, HWND b) { return clientPlace(a).top < clientPlace(b).top; });
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::printf("Label%zu=%s\n", i + 1, textOf(labels[i]).c_str());
        std::printf("Label%zuPlace=%s\n", i + 1, placeText(labels[i]).c_str());
        std::printf("Label%zuNeeds=%ld\n", i + 1, captionNeeds(wideTextOf(labels[i])));
    }

    // The pictures in the order they were made: the unlit bulb, then the lit one.
    int picture = 0;
    for (HWND child : all) {
        if (isPicture(child)) {
            std::printf(
                "Image%d=%s %s\n", ++picture, IsWindowVisible(child) ? "visible" : "hidden", placeText(child).c_str());
        }
    }
    return 0;
}

int printBox(const wchar_t* caption)
{
    HWND box = FindWindowW(L"#32770", caption);
    if (!box) {
        std::printf("no box\n");
        return 1;
    }
    for (HWND child : children(box)) {
        std::wstring kind = classOf(child);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            // Which icon it is cannot be read from another process under
            // Wine (an icon's pixels stay with the process that loaded it).
            std::printf("Icon=%s\n", SendMessageW(child, STM_GETICON, 0, 0) ? "shown" : "none");
        else if (_wcsicmp(kind.c_str(), L"Static") == 0)
            std::printf("Text=%s\n", textOf(child).c_str());
        else if (_wcsicmp(kind.c_str(), L"Button") == 0 && IsWindowVisible(child))
            std::printf("Button=%s\n", textOf(child).c_str());
    }
    return 0;
}

// Opens or closes the window's system menu as the keyboard would (Alt+Space,
// then Escape until it is gone): while it is open, Windows' own modal menu
// loop runs on the program's thread instead of the program's loop. Prints
// "Menu=open" or "Menu=closed" as the thread's state says.
int systemMenu(const wchar_t* windowClass, bool open)
{
    HWND form = FindWindowW(windowClass, nullptr);
    if (!form) {
        std::printf("no window\n");
        return 1;
    }
    DWORD thread = GetWindowThreadProcessId(form, nullptr);
    auto inMenu = [thread] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE);
    };
    for (int tries = 0; tries < 50 && inMenu() != open; ++tries) {
        if (tries % 5 == 0) {
            if (open)
                PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
            else
                PostMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        Sleep(100);
    }
    std::printf("Menu=%s\n", inMenu() ? "open" : "closed");
    return inMenu() == open ? 0 : 1;
}

// Which of the window's fields has the keyboard focus, as its thread says
// ("Edit1" to "Edit3" from top to bottom, "window" for the window itself,
// "none" or "elsewhere"), and whether the window is the active one.
int printFocus(const wchar_t* windowClass)
{
    HWND form = FindWindowW(windowClass, nullptr);
    if (!form) {
        std::printf("no window\n");
        return 1;
    }
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info)) {
        std::printf("no thread\n");
        return 1;
    }
    std::string focus = !info.hwndFocus ? "none" : info.hwndFocus == form ? "window" : "elsewhere";
    std::vector<HWND> edits = editsOf(form);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (edits[i] == info.hwndFocus)
            focus = "Edit" + std::to_string(i + 1);
    }
    std::printf("Focus=%s\n", focus.c_str());
    std::printf("Active=%s\n", info.hwndActive == form ? "yes" : "no");
    return 0;
}

// "WxH alpha" for an icon whose colour image carries transparency of its own
// (a 32-bit image), "WxH mask" for one drawn through its mask alone (the
// 16-colour image).
std::string iconText(HICON icon)
{
    ICONINFO info {};
    if (!icon || !GetIconInfo(icon, &info))
        return "none";
    BITMAP colour {};
    std::string text = "no colour";
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof colour, &colour)) {
        BITMAPINFO format {};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = colour.bmWidth;
        format.bmiHeader.biHeight = -colour.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<RGBQUAD> pixels(static_cast<std::size_t>(colour.bmWidth) * colour.bmHeight);
        HDC screen = GetDC(nullptr);
        const bool read = GetDIBits(screen, info.hbmColor, 0, colour.bmHeight, pixels.data(), &format, DIB_RGB_COLORS)
            == colour.bmHeight;
        ReleaseDC(nullptr, screen);
        const bool alpha
            = std::any_of(pixels.begin(), pixels.end(), [](const RGBQUAD& pixel) { return pixel.rgbReserved != 0; });
        text = std::to_string(colour.bmWidth) + "x" + std::to_string(colour.bmHeight)
            + (!read        ? " unread"
                    : alpha ? " alpha"
                            : " mask");
    }
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return text;
}

// Which images of the program's MAINICON its window's icons are. Under Wine
// an icon's pixels, and a window class's fields, stay with the process that
// made them, so the icons are loaded here from the program's file by the
// calls the program makes for its window class (Win32Window.cpp), at the
// same system sizes: LoadIcon for the large icon (the task bar, Alt+Tab),
// LoadImage at the small icon's size for the title bar.
int printIcons(const wchar_t* program)
{
    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("no program\n");
        return 1;
    }
    HICON largeIcon = LoadIconW(module, L"MAINICON");
    auto* smallIcon = static_cast<HICON>(
        LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    std::printf("LargeIcon=%s\n", iconText(largeIcon).c_str());
    std::printf("SmallIcon=%s\n", iconText(smallIcon).c_str());
    std::printf("ScreenBits=%d\n", [] {
        HDC screen = GetDC(nullptr);
        int bits = GetDeviceCaps(screen, BITSPIXEL);
        ReleaseDC(nullptr, screen);
        return bits;
    }());
    return 0;
}

} // namespace

// One process for a whole run, where starting one is slow: under emulation a
// Wine process takes seconds to start, longer than a datagram takes to show.
int watchForm(const wchar_t* windowClass, int interval)
{
    while (printForm(windowClass) == 0) {
        std::puts("--");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(interval));
    }
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    // Places and sizes as the program itself has them: a process unaware of
    // the resolution is shown another's windows scaled to 96 dpi (Windows
    // 8.1 on, Wine 10).
    SetProcessDPIAware();
    if (argc == 3 && std::wstring(argv[1]) == L"form")
        return printForm(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"box")
        return printBox(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"menu")
        return systemMenu(argv[2], std::wstring(argv[3]) == L"open");
    if (argc == 3 && std::wstring(argv[1]) == L"focus")
        return printFocus(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"icons")
        return printIcons(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"watch")
        return watchForm(argv[2], _wtoi(argv[3]));
    std::fprintf(stderr,
        "usage: window_texts form <window class> | box <caption> | menu <window class> open|close"
        " | focus <window class> | icons <program> | watch <window class> <milliseconds>\n");
    return 2;
}
