#include "shell_manager.h"

namespace {
CShellManager* g_shellManager = nullptr;
}

CShellManager::CShellManager() {
    // One per process: a second one does not replace the first.
    if (g_shellManager == nullptr) {
        g_shellManager = this;
    }
}

CShellManager::~CShellManager() {
    if (g_shellManager == this) {
        g_shellManager = nullptr;
    }
}

CShellManager* CShellManager::GetInstance() {
    return g_shellManager;
}
