// Keeps Wine's desktop process of the tests' prefix up while the tests run (tools/wine-session
// starts it and ends it). Wine ends its desktop process soon after the last program with a
// window has gone, and a test that starts just then cannot create its dialog; a hidden window
// of this program holds the desktop up.
//
//   wine_session_keeper READY
//
// Creates READY (a Windows path) once its window exists, then waits for messages until it is
// ended from outside. Ends at once with status 1 when its window could not be created (as when
// it starts just as the desktop process ends): the caller starts it again.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 2) {
        return 2;
    }
    // Never shown: a window of the desktop is all it takes.
    HWND window = ::CreateWindowExA(0, "STATIC", "Plenoro test session", WS_POPUP, 0, 0, 1, 1,
                                    nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    HANDLE ready = ::CreateFileA(__argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) {
        return 1;
    }
    ::CloseHandle(ready);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageA(&message);
    }
    return 0;
}
