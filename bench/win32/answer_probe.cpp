// SPDX-License-Identifier: MIT
// How fast udplamp's window answers while it works, asked from another
// process as a person's desktop would: every few milliseconds it sends
// WM_GETTEXT to the status line and times the answer, then invalidates the
// form and times until the form has painted (its update region is empty).
// Prints "found" once the window is there, then one line per sample:
// "answer <ms> paint <ms> <status text>"; ends when the window is gone.
//
// Usage: answer_probe <window class> <pause between samples, ms>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double millisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HWND findStatusLine(HWND form)
{
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (_wcsicmp(name, L"msctls_statusbar32") == 0)
            return child;
    }
    return nullptr;
}

// Longest wait for one answer or one paint: a window that takes this long is
// frozen, and the sample says so.
constexpr UINT kGiveUpMs = 5000;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: answer_probe <window class> <pause ms>\n");
        return 2;
    }
    const DWORD pauseMs = static_cast<DWORD>(_wtoi(argv[2]));
    HWND form = nullptr;
    for (int i = 0; i < 1000 && !form; ++i) {
        form = FindWindowW(argv[1], nullptr);
        if (!form)
            Sleep(10);
    }
    HWND status = form ? findStatusLine(form) : nullptr;
    if (!status) {
        std::printf("no window\n");
        return 1;
    }
    std::printf("found\n");
    std::fflush(stdout);
    while (IsWindow(form)) {
        wchar_t text[300] = {};
        DWORD_PTR length = 0;
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        if (!SendMessageTimeoutW(
                status, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kGiveUpMs, &length)) {
            if (!IsWindow(form))
                break;
            length = 0;
        }
        double answer = millisecondsSince(start);

        QueryPerformanceCounter(&start);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        while (GetUpdateRect(form, nullptr, FALSE) && millisecondsSince(start) < kGiveUpMs)
            Sleep(1);
        double paint = millisecondsSince(start);

        std::string narrow(text, text + length); // the status line is ASCII
        std::printf("answer %.3f paint %.3f %s\n", answer, paint, narrow.c_str());
        std::fflush(stdout);
        Sleep(pauseMs);
    }
    return 0;
}
