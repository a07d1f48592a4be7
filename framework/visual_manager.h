// Visual managers decide how the framework draws the elements that it draws itself. The
// program's dialogs consist of the system's own controls only, so what a manager decides is the
// look of those controls.
#pragma once

#include "cmd_target.h"

#include <memory>

class CMFCVisualManager : public CObject {
public:
    // Makes a new manager of the given class the default one, replacing any earlier one.
    template <class Manager>
    static void SetDefaultManager() {
        Install(std::make_unique<Manager>());
    }

    // The default manager, or null before one is set.
    static CMFCVisualManager* GetInstance();

protected:
    // Called once the manager has become the default one.
    virtual void OnActivate() {}

private:
    static void Install(std::unique_ptr<CMFCVisualManager> manager);
};

// The system's own look: the common controls of version 6 that the executable's manifest asks
// for, loaded for the process.
class CMFCVisualManagerWindows : public CMFCVisualManager {
protected:
    void OnActivate() override;
};
