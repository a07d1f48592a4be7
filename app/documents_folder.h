// The shell calls through which the main dialog finds the user's Documents folder. Their failures
// cannot be provoked with a real shell (a missing folder still has a location and a path), so the
// calls sit behind this pair of pointers, which tests may point elsewhere for the length of a test.
#pragma once

#include <windows.h>
#include <shlobj.h>

struct DocumentsFolderShell {
    // SHGetSpecialFolderLocation: zero means success and delivers an item list to free.
    HRESULT(WINAPI* locate)(HWND owner, int folder, PIDLIST_ABSOLUTE* itemList);
    // SHGetPathFromIDListA: writes at most MAX_PATH bytes; 1 means success.
    BOOL(WINAPI* pathFromItemList)(PCIDLIST_ABSOLUTE itemList, LPSTR path);
};

// The shell's own functions unless a test has replaced them.
extern DocumentsFolderShell g_documentsFolderShell;
