/*
 * Routes a window's messages through the message maps of its C++ object and wraps platform calls
 * on its handle. SubclassWindow stores the object as a window property and installs RoutingProc,
 * which finds the object again for each message and calls WindowProc; that tries OnWndMsg and
 * falls back to Default. Default needs no parameters because RoutingProc first records the message
 * in m_currentMessage. At WM_NCDESTROY the object lets go of the window, and the loss of the main
 * window posts the quit message that ends the thread's loop.
 */
#include "wnd.h"

#include "win_app.h"

#include <vector>

namespace {

// Where a routed window keeps its CWnd.
constexpr char WND_PROPERTY[] = "Plenoro.CWnd";

// Keeps the message being handled for Default(), and restores the outer one afterwards: handlers
// send messages of their own while they run.
class CurrentMessage {
public:
    // The outer message is saved in the initialiser list, before the body overwrites the slot.
    // m_slot refers to the window object's own field, so that object must outlive this one.
    CurrentMessage(MSG& slot, const MSG& now) : m_slot(slot), m_saved(slot) { m_slot = now; }
    ~CurrentMessage() { m_slot = m_saved; }
    CurrentMessage(const CurrentMessage&) = delete;
    CurrentMessage& operator=(const CurrentMessage&) = delete;

private:
    MSG& m_slot;
    MSG m_saved;
};

}  // namespace

CWnd::~CWnd() {
    // m_defaultProc is non-null only between SubclassWindow and UnsubclassWindow, so an object
    // that was merely attached leaves its window alone. A routed window that lives on must not
    // keep a property pointing at this object.
    if (m_defaultProc != nullptr && IsWindow(m_hWnd)) {
        UnsubclassWindow();
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    return hwnd;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (caption == nullptr) {
        CWinApp* app = AfxGetApp();
        caption = app != nullptr ? app->m_pszAppName : "";
    }
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

std::string CWnd::GetWindowText() const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    if (length <= 0) {
        return {};
    }
    // One extra byte holds the terminating null. The reported length can exceed the real one, so
    // the string takes the copied count.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowTextA(m_hWnd, text);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

HMENU CWnd::GetSystemMenu(BOOL revert) const {
    return ::GetSystemMenu(m_hWnd, revert);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                                               reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::CenterWindow() {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(owner != nullptr ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST),
                      &monitor);
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &around);
    }
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int left = (around.left + around.right) / 2 - width / 2;
    int top = (around.top + around.bottom) / 2 - height / 2;
    // In a work area from 0 to 1920, a window 400 wide over an owner from 1700 to 1900 starts at
    // 1600, would end at 2000 and is moved to 1520. The left edge is checked last, so a window
    // wider than the area keeps its left side in view; the top works the same way.
    if (left + width > area.right) {
        left = area.right - width;
    }
    if (left < area.left) {
        left = area.left;
    }
    if (top + height > area.bottom) {
        top = area.bottom - height;
    }
    if (top < area.top) {
        top = area.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWnd::Default() {
    if (m_defaultProc == nullptr) {
        return ::DefWindowProcA(m_hWnd, m_currentMessage.message, m_currentMessage.wParam,
                                m_currentMessage.lParam);
    }
    return ::CallWindowProcA(m_defaultProc, m_hWnd, m_currentMessage.message,
                             m_currentMessage.wParam, m_currentMessage.lParam);
}

void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}

void CWnd::OnPaint() {
    Default();
}

HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = Default();
    }
    return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Commands skip the lookup by message and go by identifier and notification code instead;
    // false from OnCommand sends WM_COMMAND on to Default.
    if (message == WM_COMMAND) {
        *result = 0;
        return OnCommand(wParam, lParam);
    }
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr) {
        return false;
    }
    *result = entry->thunk(*this, wParam, lParam);
    return true;
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// The property is set before the procedure is swapped, so that RoutingProc finds the object from
// its first message on. UnsubclassWindow undoes the two steps in reverse order for the same
// reason.
void CWnd::SubclassWindow(HWND hwnd) {
    m_hWnd = hwnd;
    ::SetPropA(hwnd, WND_PROPERTY, this);
    m_defaultProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RoutingProc)));
}

void CWnd::UnsubclassWindow() {
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defaultProc));
    ::RemovePropA(m_hWnd, WND_PROPERTY);
    m_defaultProc = nullptr;
}

LRESULT CALLBACK CWnd::RoutingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = static_cast<CWnd*>(::GetPropA(hwnd, WND_PROPERTY));
    if (wnd == nullptr) {
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // No exception may unwind through the platform's code that called us: a handler that fails
    // ends its message here, and the window carries on.
    try {
        const CurrentMessage current(wnd->m_currentMessage, MSG{hwnd, message, wParam, lParam, 0, {}});
        if (message != WM_NCDESTROY) {
            return wnd->WindowProc(message, wParam, lParam);
        }
        // The window's last message: let the platform finish it, then forget the window. A
        // destroyed main window ends the application's thread.
        const LRESULT result = wnd->Default();
        wnd->UnsubclassWindow();
        wnd->m_hWnd = nullptr;
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        // Runs when m_hWnd is already null. The object must still exist when this returns, since
        // m_currentMessage is restored after it.
        wnd->PostNcDestroy();
        return result;
    } catch (...) {
        return 0;
    }
}

// The handle is copied, so EndPaint gets the same window as BeginPaint even if the CWnd has let go
// of it in between.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}
