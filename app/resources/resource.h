// Resource identifiers of Plenoro, shared by the .rc file and the C++ sources.
#pragma once

#define IDD_ABOUT_DIALOG 100
#define IDS_ABOUT_MENU_TEXT 101
#define IDD_MAIN_DIALOG 102
#define IDI_MAIN_ICON 128

#define IDC_DISTANCE_FROM 1000
#define IDC_DISTANCE_TO 1001
#define IDC_FSTOP_FROM 1002
#define IDC_FSTOP_TO 1003
#define IDC_FOCAL_LENGTH 1004
#define IDC_CIRCLE_OF_CONFUSION 1005

// The system command of the About item: a multiple of 16 below 0xF000, as the system menu needs.
#define IDM_ABOUT_COMMAND 0x0010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
