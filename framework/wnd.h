// A window of the program: an HWND with its class's message map in front of the platform's
// default handling.
#pragma once

#include "cmd_target.h"

#include <string>

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Binds the object to an existing window without routing its messages (control wrappers).
    void Attach(HWND hwnd) { m_hWnd = hwnd; }
    HWND Detach();

    // A modal box owned by this window. Without a caption of its own it is titled with the
    // application's name.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // The whole text of the window, of any length.
    std::string GetWindowText() const;
    void SetWindowText(const char* text);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // The window menu in its changeable form, or null.
    HMENU GetSystemMenu(BOOL revert) const;
    // WM_SETICON: the big (title bar, task switcher) or the small icon.
    HICON SetIcon(HICON icon, BOOL bigIcon);
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;

    // Centres the window over its owner, or in the work area of the monitor when the owner is
    // missing, hidden or minimised, and keeps it inside that work area.
    void CenterWindow();

protected:
    // The platform's default handling of the message being handled now, with its own parameters.
    LRESULT Default();

    // Base handlers of messages that a derived class's map may take over; each gives the
    // platform's default handling.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Every message of a routed window comes here first.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the maps; false when none handles it.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // Called after the window has received its last message.
    virtual void PostNcDestroy() {}

    // Puts this object's maps in front of the window's procedure.
    void SubclassWindow(HWND hwnd);

private:
    static LRESULT CALLBACK RoutingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void UnsubclassWindow();

    WNDPROC m_defaultProc = nullptr;
    MSG m_currentMessage{};
};

// The paint context of one WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    PAINTSTRUCT m_ps{};
    HDC m_hDC = nullptr;

private:
    HWND m_hWnd;
};
