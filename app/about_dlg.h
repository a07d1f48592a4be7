// The About box: the program's icon, name and version, and an OK button.
#pragma once

#include "framework.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    const MessageMap* GetMessageMap() const override;

protected:
    static const MessageMap messageMap;
};
