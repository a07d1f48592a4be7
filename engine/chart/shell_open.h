// The one place where the engine asks the platform for something: showing a file in the user's
// default application for its type, without waiting for that application.
#pragma once

// Windows: ShellExecuteA(no owner, "open", fileName, no parameters, no directory, SW_SHOW).
// Elsewhere: the desktop's own opener, xdg-open, started without a shell and not waited for.
// The outcome is not reported: a missing viewer is not the chart's failure.
void OpenWithDefaultViewer(const char* fileName);
