// Thin wrappers of the dialog's controls: non-owning holders of a control's HWND, one message per
// operation. DDX_Control binds them; they are valid while the dialog's window lives.
#pragma once

#include "wnd.h"

// A single-line edit field. Its text is read and written through CWnd.
class CEdit : public CWnd {
};

// A combo box. Positions are zero-based.
class CComboBox : public CWnd {
public:
    // CB_ADDSTRING: appends at the end of an unsorted list. Returns the new entry's position, or
    // CB_ERR / CB_ERRSPACE.
    int AddString(const char* text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // CB_SETCURSEL: selects the entry and shows its text in the text field; -1 clears.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    // CB_GETCURSEL: "if no item is selected, it returns CB_ERR (-1)". Typing into the text field
    // of a drop-down combo box clears the selection.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
};
