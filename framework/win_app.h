// The application object: one per process, found by the framework through its construction.
#pragma once

#include "cmd_target.h"

#include <string>

class CWnd;

// The command of a help request (F1 in one of the program's dialogs).
inline constexpr UINT ID_HELP = 0xE146;

// A thread of the user interface, with its main window.
class CWinThread : public CCmdTarget {
public:
    // The main window. Dialogs opened without a parent get it as their owner; the framework
    // clears it when the window is destroyed or the object goes away.
    CWnd* m_pMainWnd = nullptr;

    // Runs once at start. TRUE enters Run, FALSE ends the thread at once.
    virtual BOOL InitInstance();
    // The thread's message loop, until a quit request; then ExitInstance.
    virtual int Run();
    // Clean-up at the end; the result is the exit status.
    virtual int ExitInstance();

protected:
    int m_exitCode = 0;
};

class CWinApp : public CWinThread {
public:
    // Without a name, the application is named after the executable's file name, without its
    // directory and extension ("Plenoro" for ...\Plenoro.exe).
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // The title of message boxes that bring none of their own.
    const char* m_pszAppName = nullptr;
    // The settings root named by SetRegistryKey, and the name below it; null until named.
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;

    // Names where settings would be kept (HKCU\Software\<key>\<application name>). The
    // framework only keeps the names: it reads and writes no settings.
    void SetRegistryKey(const char* registryKey);

    // The standard handler of ID_HELP. The program brings no help content, so it shows nothing.
    void OnHelp();

    const MessageMap* GetMessageMap() const override;

protected:
    static const MessageMap messageMap;

private:
    std::string m_appName;
    std::string m_registryKey;
};

// The process's application object, or null before it is constructed.
CWinApp* AfxGetApp();
// Where the program's resources are: the executable's module.
HINSTANCE AfxGetResourceHandle();

// The framework's entry routine, called by WinMain.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int showCommand);
