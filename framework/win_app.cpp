/*
 * Registers the application object as it is constructed and drives it from start-up to exit
 * status. AfxWinMain finds the object through g_application, runs InitApplication and then
 * InitInstance, and enters the message loop only if both succeed; a refusal at either step goes
 * straight to ExitInstance, whose result is returned.
 */
#include "win_app.h"

#include "wnd.h"

#include <vector>

namespace {

CWinApp* g_application = nullptr;

// The executable's file name without its directory and extension.
std::string ModuleBaseName() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520 and so on) and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string name(path.begin(), path.end());
    const std::size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: "a.b.exe" gives "a.b", while ".exe" stays whole.
    if (dot != std::string::npos && dot != 0) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            m_exitCode = static_cast<int>(message.wParam);
            break;
        }
        // On an error the loop ends with m_exitCode as it was, 0 unless a derived class set it.
        if (got == -1) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return ExitInstance();
}

int CWinThread::ExitInstance() {
    return m_exitCode;
}

const MessageMap CWinApp::messageMap{&CCmdTarget::messageMap, nullptr, 0};

const MessageMap* CWinApp::GetMessageMap() const {
    return &messageMap;
}

CWinApp::CWinApp(const char* appName)
    : m_appName(appName != nullptr ? appName : ModuleBaseName()) {
    // Points into m_appName, which must therefore not change afterwards.
    m_pszAppName = m_appName.c_str();
    m_hInstance = GetModuleHandleA(nullptr);
    // One application object per process: a second one would have no way to be found.
    if (g_application == nullptr) {
        g_application = this;
    }
}

CWinApp::~CWinApp() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

void CWinApp::SetRegistryKey(const char* registryKey) {
    m_registryKey = registryKey != nullptr ? registryKey : "";
    // Taken again after each assignment, since that may move the string's buffer.
    m_pszRegistryKey = m_registryKey.c_str();
    m_pszProfileName = m_pszAppName;
}

void CWinApp::OnHelp() {
}

CWinApp* AfxGetApp() {
    return g_application;
}

HINSTANCE AfxGetResourceHandle() {
    return GetModuleHandleA(nullptr);
}

int AfxWinMain(HINSTANCE instance, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    app->m_hInstance = instance;
    if (!app->InitApplication()) {
        return app->ExitInstance();
    }
    if (!app->InitInstance()) {
        // No message loop: the application ends with its start-up.
        return app->ExitInstance();
    }
    return app->Run();
}
