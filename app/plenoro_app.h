// The application: starts the framework's services, runs the main dialog and ends with it.
#pragma once

#include "framework.h"

class CPlenoroApp : public CWinApp {
public:
    CPlenoroApp();
    ~CPlenoroApp() override;

    const MessageMap* GetMessageMap() const override;

    // The exit status when the main dialog could not be shown at all: 75, "try again later"
    // (EX_TEMPFAIL of BSD's sysexits.h). Neither Windows nor Wine gives it to a process ended
    // from outside (Task Manager and taskkill give 1, Wine 0 or 1, a signal 128 and above), so a
    // caller that retries on it never starts again a program that someone ended.
    static constexpr int kExitWindowNotShown = 75;

    // Runs the main dialog modally and returns FALSE, so the application ends with the dialog
    // instead of entering a message loop of its own; with exit status kExitWindowNotShown when
    // the dialog could not be created, else 0.
    BOOL InitInstance() override;

protected:
    static const MessageMap messageMap;
    static const MessageMapEntry messageEntries[];
};

// The one application object of the process.
extern CPlenoroApp theApp;
