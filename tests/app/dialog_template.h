// Reads a dialog template (DLGTEMPLATEEX) from the program's resources as it is stored, so tests
// can compare it field by field with what the dialog is meant to be.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TemplateControl {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className;  // "Button", "Edit", "Static", "ComboBox" for the predefined ordinals
    std::string text;       // or "#<ordinal>" for a resource given by number
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string typeface;
    std::vector<TemplateControl> controls;
};

// The template with that resource id in this program; `extended` false when there is none.
DialogTemplate LoadDialogTemplate(int resourceId);
