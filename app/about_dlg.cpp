#include "about_dlg.h"

#include "resource.h"

// No handlers of its own: OK, Enter, Esc and the close box end it the framework's way.
const MessageMap CAboutDlg::messageMap{&CDialogEx::messageMap, nullptr, 0};

const MessageMap* CAboutDlg::GetMessageMap() const {
    return &messageMap;
}

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUT_DIALOG) {}

CAboutDlg::~CAboutDlg() = default;
