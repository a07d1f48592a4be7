// Dialogs from templates in the program's resources, run modally, and the binding of their
// controls to member objects.
#pragma once

#include "wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    // A dialog on the template with the given resource id. Without a parent, a modal run is
    // owned by the application's main window (unless it is that window itself).
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the window, runs the dialog's own modal loop and destroys the window. Returns the
    // value given to EndDialog, or -1 when the window could not be created or a quit request
    // ended the loop (the quit request is posted again for the loop outside).
    virtual INT_PTR DoModal();

    // Called once the controls exist. Binds the control members (DoDataExchange). TRUE gives
    // the keyboard focus to the first tab stop.
    virtual BOOL OnInitDialog();

    // Ends the modal loop; DoModal then returns the result.
    void EndDialog(int result);

    // Runs DoDataExchange: FALSE while initialising, TRUE when taking the values back.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    const MessageMap* GetMessageMap() const override;

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // IDOK and IDCANCEL (Enter, Esc, the close box): end the dialog with that result.
    virtual void OnOK();
    virtual void OnCancel();

    bool OnCmdMsg(UINT id, UINT code) override;

    // Looks at a message before the dialog manager does. F1 without Shift, Ctrl or Alt becomes
    // a help request (ID_HELP) to the application's main window, which routes it on to the
    // application.
    virtual bool PreTranslateMessage(MSG* message);

    static const MessageMap messageMap;
    static const MessageMapEntry messageEntries[];

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunModalLoop();

    UINT m_templateId;
    CWnd* m_parent;
    bool m_modalEnded = false;
    INT_PTR m_modalResult = -1;
};

// The framework's dialog with the native look. It draws nothing of its own beyond CDialog.
class CDialogEx : public CDialog {
public:
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    const MessageMap* GetMessageMap() const override;

protected:
    static const MessageMap messageMap;
};

// What DoDataExchange is doing: binding (FALSE) or taking values back (TRUE).
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds a control member to the dialog's control with that id. The member then refers to the
// live control until the dialog's window is gone; the next modal run binds it afresh.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
