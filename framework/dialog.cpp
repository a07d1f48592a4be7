#include "dialog.h"

#include "win_app.h"

const MessageMapEntry CDialog::messageEntries[] = {
    MapButtonClicked<&CDialog::OnOK>(IDOK),
    MapButtonClicked<&CDialog::OnCancel>(IDCANCEL),
};

const MessageMap CDialog::messageMap{&CWnd::messageMap, messageEntries,
                                     sizeof messageEntries / sizeof messageEntries[0]};

const MessageMap* CDialog::GetMessageMap() const {
    return &messageMap;
}

const MessageMap CDialogEx::messageMap{&CDialog::messageMap, nullptr, 0};

const MessageMap* CDialogEx::GetMessageMap() const {
    return &messageMap;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

INT_PTR CDialog::DoModal() {
    HWND owner = m_parent != nullptr ? m_parent->m_hWnd : nullptr;
    if (owner == nullptr) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != this) {
            owner = app->m_pMainWnd->m_hWnd;
        }
    }
    m_modalEnded = false;
    m_modalResult = -1;

    // The owner is disabled while the dialog runs, as a modal dialog box does it.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    HWND hwnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId), owner,
                                     &DialogProc, reinterpret_cast<LPARAM>(this));
    if (hwnd != nullptr) {
        RunModalLoop();
    }
    // Enable the owner before the dialog goes, so that the activation returns to it.
    if (disableOwner) {
        ::EnableWindow(owner, TRUE);
    }
    if (hwnd != nullptr && ::IsWindow(hwnd)) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        ::DestroyWindow(hwnd);
    }
    return m_modalResult;
}

void CDialog::RunModalLoop() {
    bool shown = ::IsWindowVisible(m_hWnd) != FALSE;
    MSG message;
    while (!m_modalEnded && m_hWnd != nullptr) {
        if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The dialog shows itself once everything its initialisation queued has run.
            if (!shown) {
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
                shown = true;
            }
            const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
            if (got == -1) {
                break;
            }
        }
        if (message.message == WM_QUIT) {
            // Not ours to take: leave it for the loop outside, and end this one.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            m_modalResult = -1;
            break;
        }
        if (PreTranslateMessage(&message)) {
            continue;
        }
        if (!::IsDialogMessageA(m_hWnd, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

bool CDialog::PreTranslateMessage(MSG* message) {
    if (message->message != WM_KEYDOWN || message->wParam != VK_F1) {
        return false;
    }
    if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) {
        return false;
    }
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) {
        return false;
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) {
        ::SendMessageA(app->m_pMainWnd->m_hWnd, WM_COMMAND, ID_HELP, 0);
    }
    return true;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    // Everything but the initialisation reaches the dialog through its routing procedure, which
    // comes before this one; what gets here unhandled gets the dialog manager's default.
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    try {
        dialog->SubclassWindow(hwnd);
        const BOOL result = dialog->OnInitDialog();
        // The templates give no position of their own: the dialog opens centred.
        if (dialog->m_hWnd != nullptr) {
            dialog->CenterWindow();
        }
        return result;
    } catch (...) {
        return TRUE;
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    m_modalEnded = true;
    // Wakes the modal loop should it be waiting.
    if (m_hWnd != nullptr) {
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCmdMsg(UINT id, UINT code) {
    if (CWnd::OnCmdMsg(id, code)) {
        return true;
    }
    // Commands (not control notifications) that the dialog does not take go to the application.
    if (code != 0) {
        return false;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx->m_bSaveAndValidate) {
        return;
    }
    control.Attach(::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id));
}
