// Lays out Plenoro's two dialogs as Plenoro.exe carries them, at the resolution and with the
// fonts of the Wine prefix it runs in, and reports what a user would see of them:
//
//   plenoro_layout_probe PLENORO_EXE OUT
//
// writes to OUT one line per dialog, "NAME WIDTH HEIGHT CLIENT_WIDTH CLIENT_HEIGHT" (pixels),
// then for each static or button text of the dialog one line "label NAME TEXT_WIDTH TEXT_HEIGHT
// ROOM_WIDTH ROOM_HEIGHT TEXT": the text's extent in the dialog's font and the room its control
// leaves it (line feeds in TEXT shown as "|"); last "dpi DPI", the resolution the probe ran at. Exit status 0 when both dialogs were made.
//
// The dialogs are made from the executable's own templates with a dialog procedure that does
// nothing: the layout is the template's and the font's alone. The probe is DPI-aware, as
// Plenoro.exe is by its manifest.
#include "resource.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The room a control leaves its text, in its client area: a push button draws its text inside
// its raised edge and the focus rectangle; a group box starts its caption a character in.
SIZE RoomForText(HWND control, const std::string& className, const TEXTMETRICA& metrics) {
    RECT client;
    ::GetClientRect(control, &client);
    SIZE room{client.right - client.left, client.bottom - client.top};
    if (className == "Button") {
        const LONG style = ::GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
        if (style == BS_GROUPBOX) {
            room.cx -= 2 * metrics.tmAveCharWidth;
            room.cy = metrics.tmHeight;
        } else {
            room.cx -= 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);
            room.cy -= 2 * (::GetSystemMetrics(SM_CYEDGE) + 1);
        }
    }
    return room;
}

void Measure(HINSTANCE module, int templateId, const char* name, FILE* out) {
    HWND dialog = ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), nullptr, InertDialogProc, 0);
    if (dialog == nullptr) {
        std::fprintf(out, "error %s: no dialog (%lu)\n", name, ::GetLastError());
        return;
    }
    RECT window, client;
    ::GetWindowRect(dialog, &window);
    ::GetClientRect(dialog, &client);
    std::fprintf(out, "%s %ld %ld %ld %ld\n", name, window.right - window.left, window.bottom - window.top,
                 client.right, client.bottom);

    HDC dc = ::GetDC(dialog);
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        const std::string className = ClassOf(control);
        const std::string text = TextOf(control);
        const LONG style = ::GetWindowLongA(control, GWL_STYLE);
        const bool isStaticText = className == "Static" && (style & SS_TYPEMASK) <= SS_RIGHT;
        if (text.empty() || !(isStaticText || className == "Button")) {
            continue;
        }
        HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
        TEXTMETRICA metrics;
        ::GetTextMetricsA(dc, &metrics);
        SIZE extent{0, 0};
        for (const std::string& line : Lines(text)) {
            SIZE size;
            ::GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
            extent.cx = std::max(extent.cx, size.cx);
            extent.cy += metrics.tmHeight;
        }
        ::SelectObject(dc, oldFont);
        const SIZE room = RoomForText(control, className, metrics);
        std::string shown = text;
        for (char& c : shown) {
            c = c == '\n' ? '|' : c;
        }
        std::fprintf(out, "label %s %ld %ld %ld %ld %s\n", name, extent.cx, extent.cy, room.cx, room.cy,
                     shown.c_str());
    }
    ::ReleaseDC(dialog, dc);
    ::DestroyWindow(dialog);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plenoro_layout_probe PLENORO_EXE OUT\n");
        return 2;
    }
    ::SetProcessDPIAware();
    HINSTANCE module = ::LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    FILE* out = std::fopen(argv[2], "wb");
    if (module == nullptr || out == nullptr) {
        std::fprintf(stderr, "plenoro_layout_probe: cannot read %s or write %s\n", argv[1], argv[2]);
        return 2;
    }
    Measure(module, IDD_MAIN_DIALOG, "main", out);
    Measure(module, IDD_ABOUT_DIALOG, "about", out);
    std::fprintf(out, "dpi %d\n", ::GetDeviceCaps(::GetDC(nullptr), LOGPIXELSY));
    std::fclose(out);
    return 0;
}
