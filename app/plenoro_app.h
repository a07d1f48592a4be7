// The application: starts the framework's services, runs the main dialog and ends with it.
#pragma once

#include "framework.h"

class CPlenoroApp : public CWinApp {
public:
    CPlenoroApp();
    ~CPlenoroApp() override;

    const MessageMap* GetMessageMap() const override;

    // Runs the main dialog modally and returns FALSE, so the application ends with the dialog
    // instead of entering a message loop of its own.
    BOOL InitInstance() override;

protected:
    static const MessageMap messageMap;
    static const MessageMapEntry messageEntries[];
};

// The one application object of the process.
extern CPlenoroApp theApp;
