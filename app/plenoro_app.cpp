#include "plenoro_app.h"

#include "plenoro_dlg.h"

#include <memory>

// A help request (F1) reaches the application; it has no help content to show.
const MessageMapEntry CPlenoroApp::messageEntries[] = {
    MapCommand<&CPlenoroApp::OnHelp>(ID_HELP),
};

const MessageMap CPlenoroApp::messageMap{&CWinApp::messageMap, messageEntries,
                                         sizeof messageEntries / sizeof messageEntries[0]};

const MessageMap* CPlenoroApp::GetMessageMap() const {
    return &messageMap;
}

CPlenoroApp theApp;

// Named after the executable: no name of its own.
CPlenoroApp::CPlenoroApp() = default;

CPlenoroApp::~CPlenoroApp() = default;

BOOL CPlenoroApp::InitInstance() {
    CWinApp::InitInstance();

    auto shellManager = std::make_unique<CShellManager>();
    CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows>();
    // Names where settings would go; the program keeps none.
    SetRegistryKey("Local AppWizard-Generated Applications");

    CPlenoroDlg dialog;
    m_pMainWnd = &dialog;
    // A dialog that could not be shown at all (under Wine: no display to show it on) ends the
    // program with a status of its own, so that whoever started it can tell this from any other
    // end, above all from one forced from outside.
    m_exitCode = dialog.DoModal() == -1 ? kExitWindowNotShown : 0;

    shellManager.reset();
    return FALSE;
}
