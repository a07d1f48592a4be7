// The application: starts the framework's services, runs the main dialog and ends with it.
#pragma once

#include "framework.h"

class CPlenoroApp : public CWinApp {
public:
    CPlenoroApp();
    ~CPlenoroApp() override;

    const MessageMap* GetMessageMap() const override;

    // Runs the main dialog modally and returns FALSE, so the application ends with the dialog
    // instead of entering a message loop of its own; with exit status 1 when the dialog could
    // not be created, else 0.
    BOOL InitInstance() override;

protected:
    static const MessageMap messageMap;
    static const MessageMapEntry messageEntries[];
};

// The one application object of the process.
extern CPlenoroApp theApp;
