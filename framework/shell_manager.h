// The framework's shell-services object. The program keeps one while its main dialog runs; no
// part of it calls on the shell through this object, so it holds nothing.
#pragma once

#include "cmd_target.h"

class CShellManager : public CObject {
public:
    CShellManager();
    ~CShellManager() override;

    // The one instance of the process, or null.
    static CShellManager* GetInstance();
};
