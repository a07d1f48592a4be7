#include "plenoro_dlg.h"

#include "about_dlg.h"
#include "chart_file.h"
#include "documents_folder.h"
#include "resource.h"
#include "tables.h"

#include <direct.h>

#include <cstdio>
#include <cstring>

static_assert(IDM_ABOUT_COMMAND % 16 == 0 && IDM_ABOUT_COMMAND < 0xF000,
              "a system-menu command needs its low four bits free and must stay below the system's own");

const MessageMapEntry CPlenoroDlg::messageEntries[] = {
    MapSysCommand<&CPlenoroDlg::OnSysCommand>(),
    MapPaint<&CPlenoroDlg::OnPaint>(),
    MapQueryDragIcon<&CPlenoroDlg::OnQueryDragIcon>(),
    MapButtonClicked<&CPlenoroDlg::OnCreateChart>(IDOK),
    MapButtonClicked<&CPlenoroDlg::OnExit>(IDCANCEL),
};

const MessageMap CPlenoroDlg::messageMap{&CDialogEx::messageMap, messageEntries,
                                         sizeof messageEntries / sizeof messageEntries[0]};

const MessageMap* CPlenoroDlg::GetMessageMap() const {
    return &messageMap;
}

CPlenoroDlg::CPlenoroDlg()
    : CDialogEx(IDD_MAIN_DIALOG),
      // A shared icon at the system's standard size: the dialog never frees it.
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_MAIN_ICON))) {}

CPlenoroDlg::~CPlenoroDlg() = default;

void CPlenoroDlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IDC_DISTANCE_FROM, m_distanceFrom);
    DDX_Control(dx, IDC_DISTANCE_TO, m_distanceTo);
    DDX_Control(dx, IDC_FSTOP_FROM, m_fstopFrom);
    DDX_Control(dx, IDC_FSTOP_TO, m_fstopTo);
    DDX_Control(dx, IDC_FOCAL_LENGTH, m_focalLength);
    DDX_Control(dx, IDC_CIRCLE_OF_CONFUSION, m_circleOfConfusion);
}

BOOL CPlenoroDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();

    AddAboutItemToSystemMenu();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ChangeToDocumentsFolder();

    m_focalLength.SetWindowText("50");
    m_circleOfConfusion.SetWindowText("0.02");
    FillLists();

    // The focus goes to the first tab stop, "Create chart".
    return TRUE;
}

// A separator and "&About Plenoro..." after the system's own items.
void CPlenoroDlg::AddAboutItemToSystemMenu() {
    HMENU systemMenu = GetSystemMenu(FALSE);
    if (systemMenu == nullptr) {
        return;
    }
    // A missing string leaves the text empty.
    char buffer[256] = "";
    ::LoadStringA(AfxGetResourceHandle(), IDS_ABOUT_MENU_TEXT, buffer, sizeof buffer);
    if (buffer[0] == '\0') {
        return;
    }
    ::AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(systemMenu, MF_STRING, IDM_ABOUT_COMMAND, buffer);
}

// The chart file is written to, and deleted from, the working directory: the Documents folder.
// A failure to find or enter it is told once and ends the dialog as soon as it runs.
void CPlenoroDlg::ChangeToDocumentsFolder() {
    PIDLIST_ABSOLUTE itemList = nullptr;
    const HRESULT located = g_documentsFolderShell.locate(nullptr, CSIDL_PERSONAL, &itemList);
    if (located != 0) {
        MessageBox("Cannot get the location of the Documents folder");
        ::PostQuitMessage(0);
    }

    char path[MAX_PATH];
    if (located != 0 || g_documentsFolderShell.pathFromItemList(itemList, path) != 1) {
        // A location without a file-system path: the current directory of drive C.
        std::strcpy(path, "C:");
    }
    if (located == 0) {
        ::CoTaskMemFree(itemList);
    }

    if (::_chdir(path) < 0) {
        MessageBox("Cannot change to the Documents folder");
        ::PostQuitMessage(0);
    }
}

namespace {

// Appends every label of the table to the first-entry and the last-entry list, in table order so
// that a list position is a table index, then selects the table's default range.
template <class Table>
void FillRangeLists(CComboBox& first, CComboBox& last) {
    for (int i = 0; i < Table::COUNT; ++i) {
        const std::string label = Table::Label(i);
        first.AddString(label.c_str());
        last.AddString(label.c_str());
    }
    first.SetCurSel(Table::DEFAULT_FIRST_INDEX);
    last.SetCurSel(Table::DEFAULT_LAST_INDEX);
}

}  // namespace

void CPlenoroDlg::FillLists() {
    FillRangeLists<DistanceTable>(m_distanceFrom, m_distanceTo);
    FillRangeLists<FStopTable>(m_fstopFrom, m_fstopTo);
}

void CPlenoroDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system keeps the low four bits of a command for itself.
    if ((nID & 0xFFF0) == IDM_ABOUT_COMMAND) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialogEx::OnSysCommand(nID, lParam);
    }
}

void CPlenoroDlg::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    const int iconWidth = ::GetSystemMetrics(SM_CXICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CPlenoroDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CPlenoroDlg::OnExit() {
    // Whether there was a file to delete does not matter.
    std::remove(CHART_FILE_NAME);
    CDialogEx::OnCancel();
}
