// Plenoro's application framework over Win32: everything the program's classes derive from.
#pragma once

#include "cmd_target.h"
#include "controls.h"
#include "dialog.h"
#include "shell_manager.h"
#include "visual_manager.h"
#include "win_app.h"
#include "wnd.h"
