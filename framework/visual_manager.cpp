/*
 * Keeps the process's default visual manager in a function-local static, created on first use, and
 * activates each manager as it is installed.
 */
#include "visual_manager.h"

#include <commctrl.h>

namespace {
std::unique_ptr<CMFCVisualManager>& DefaultManager() {
    static std::unique_ptr<CMFCVisualManager> manager;
    return manager;
}
}  // namespace

// The manager is stored before it is activated, so its OnActivate already finds it through
// GetInstance.
void CMFCVisualManager::Install(std::unique_ptr<CMFCVisualManager> manager) {
    DefaultManager() = std::move(manager);
    DefaultManager()->OnActivate();
}

CMFCVisualManager* CMFCVisualManager::GetInstance() {
    return DefaultManager().get();
}

void CMFCVisualManagerWindows::OnActivate() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);
}
