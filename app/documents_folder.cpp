/*
 * Defines the shared pair of shell calls, filled in field order: locate, then pathFromItemList.
 */
#include "documents_folder.h"

DocumentsFolderShell g_documentsFolderShell{&SHGetSpecialFolderLocation, &SHGetPathFromIDListA};
