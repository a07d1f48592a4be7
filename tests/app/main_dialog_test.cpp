// The main dialog: its template, its state after start, the ways it closes, start-up failures
// and the help key.
#include "app_test.h"
#include "dialog_template.h"
#include "documents_folder.h"
#include "plenoro_app.h"
#include "resource.h"
#include "tables.h"

#include <direct.h>

#include <algorithm>
#include <vector>

namespace {

// Styles are compared as whole values, so these sets must name every bit the template stores, not
// just the interesting ones.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr DWORD LIST = CHILD | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD EDIT = CHILD | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// One control as the template should store it, with position and size in dialog units rather than
// pixels.
struct ExpectedControl {
    const char* className;
    int id;
    const char* text;
    short x, y, cx, cy;
    DWORD style;
};

// The order is part of the expectation. Labels and group boxes share the id -1, so both the
// template test and the layout test pair controls with these rows by position. Moving a row
// without moving the control in the template fails both.
const ExpectedControl MAIN_CONTROLS[] = {
    {"Button", IDOK, "Create chart", 16, 183, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Button", IDCANCEL, "Exit", 82, 183, 50, 14, CHILD | BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", -1, "Range of distances (feet)", 7, 94, 135, 36, CHILD | BS_GROUPBOX},
    {"Button", -1, "Range of f-stops", 7, 136, 135, 40, CHILD | BS_GROUPBOX},
    {"ComboBox", IDC_DISTANCE_FROM, "", 15, 109, 48, 88, LIST},
    {"ComboBox", IDC_DISTANCE_TO, "", 84, 109, 48, 88, LIST},
    {"Static", -1, "to", 70, 111, 8, 8, CHILD | SS_CENTER | WS_GROUP},
    {"ComboBox", IDC_FSTOP_FROM, "", 16, 151, 48, 87, LIST},
    {"Static", -1, "to", 70, 153, 8, 8, CHILD | SS_CENTER | WS_GROUP},
    {"ComboBox", IDC_FSTOP_TO, "", 84, 151, 48, 87, LIST},
    {"Static", -1, "Focal length (mm):", 33, 15, 60, 8, CHILD | SS_RIGHT | WS_GROUP},
    {"Edit", IDC_FOCAL_LENGTH, "", 97, 12, 40, 14, EDIT},
    {"Static", -1, "Circle of confusion (mm):", 14, 34, 80, 8, CHILD | SS_LEFT | WS_GROUP},
    {"Edit", IDC_CIRCLE_OF_CONFUSION, "", 97, 32, 40, 14, EDIT},
    {"Static", -1,
     "Good values for circle of confusion:\nPoint and shoot cameras: 0.005\nDX sensor DSLRs: 0.02\n"
     "Full frame (FX) DSLRs: 0.03",
     17, 52, 117, 37, CHILD | SS_LEFT | WS_GROUP},
};

// The dialog manager converts a control's position and size each on its own.
RECT DialogUnitsToPixels(HWND dialog, short x, short y, short cx, short cy) {
    // MapDialogRect scales each field on its own, so passing the size as right and bottom converts
    // it separately from the position. With a horizontal base unit of 6, x 7 and width 135 become
    // 11 and 203, a right edge of 214; converting 142 directly would give 213.
    RECT rect{x, y, cx, cy};
    MapDialogRect(dialog, &rect);
    return RECT{rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

RECT ChildRect(HWND dialog, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // The rectangle is mapped as two points from screen to client coordinates, the system in which
    // the template places its controls.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<std::string> ListLabels(HWND list) {
    std::vector<std::string> labels;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so each label with its terminator must fit in
        // these 64 bytes.
        char text[64] = "";
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        labels.push_back(text);
    }
    return labels;
}

// Builds the expected list from a table type that offers COUNT and a static Label(i), in index
// order, for comparison with ListLabels.
template <class Table>
std::vector<std::string> TableLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < Table::COUNT; ++i) {
        labels.push_back(Table::Label(i));
    }
    return labels;
}

bool SettingsRootExists() {
    HKEY key = nullptr;
    // Opening never creates a key, so the check cannot bring about what it looks for.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

}  // namespace

// Checks the stored resource only; no dialog is created, so the result does not depend on fonts or
// screen resolution.
TEST(MainDialogTemplate, IsStoredAsDesigned) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_MAIN_DIALOG);
    ASSERT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.caption, "Plenoro");
    // DS_SHELLFONT includes the DS_SETFONT bit, which is why the font fields checked below are
    // present.
    EXPECT_EQ(dialog.style, static_cast<DWORD>(DS_SHELLFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                               WS_THICKFRAME | WS_MINIMIZEBOX));
    EXPECT_EQ(dialog.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, 151);
    EXPECT_EQ(dialog.cy, 204);
    EXPECT_EQ(dialog.typeface, "MS Shell Dlg");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, FW_NORMAL);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charset, DEFAULT_CHARSET);

    // This must be fatal: the loop indexes the loaded controls by the table's size.
    ASSERT_EQ(dialog.controls.size(), std::size(MAIN_CONTROLS));
    for (std::size_t i = 0; i < std::size(MAIN_CONTROLS); ++i) {
        const ExpectedControl& expected = MAIN_CONTROLS[i];
        const TemplateControl& actual = dialog.controls[i];
        // The number counts from 1 and identifies rows whose text is empty and whose id is not
        // unique.
        SCOPED_TRACE("control " + std::to_string(i + 1) + " \"" + expected.text + "\"");
        EXPECT_EQ(actual.className, expected.className);
        EXPECT_EQ(actual.id, expected.id);
        EXPECT_EQ(actual.text, expected.text);
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
        EXPECT_EQ(actual.cx, expected.cx);
        EXPECT_EQ(actual.cy, expected.cy);
        EXPECT_EQ(actual.style, expected.style);
        EXPECT_EQ(actual.exStyle, 0u);
    }
}

// Needs no dialog: the application object is asked directly whether it handles the command.
TEST(Application, IsNamedAfterItsExecutableAndTakesHelpRequests) {
    EXPECT_STREQ(theApp.m_pszAppName, APP_NAME);
    // F1 becomes ID_HELP to the main window, which passes it on to the application's own entry.
    EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP, 0));
}

using MainDialogTest = AppTest;

TEST_F(MainDialogTest, OpensFilledWithDefaultsInTheDocumentsFolder) {
    // The window exists only while RunApplication is running, so the step copies what it sees into
    // this struct and the expectations are checked afterwards.
    struct Seen {
        std::string title;
        std::vector<std::string> lists[4];
        std::string listTexts[4];
        Values values;
        bool focusOnCreateChart = false;
        std::vector<int> tabOrder;
        std::string workingDirectory;
        bool shellManagerAlive = false;
        bool isMainWindow = false;
        HICON bigIcon = nullptr, smallIcon = nullptr, dragIcon = nullptr;
        bool layoutMatches = true;
        std::string layoutMismatch;
    } seen;
    driver.Then([&](HWND dialog) {
        seen.title = drive::Text(dialog);
        // Index 0 to 3 means distance from, distance to, f-stop from, f-stop to; the expectations
        // below rely on this order.
        const int lists[] = {IDC_DISTANCE_FROM, IDC_DISTANCE_TO, IDC_FSTOP_FROM, IDC_FSTOP_TO};
        for (int i = 0; i < 4; ++i) {
            seen.lists[i] = ListLabels(drive::Item(dialog, lists[i]));
            seen.listTexts[i] = drive::Text(drive::Item(dialog, lists[i]));
        }
        seen.values = ReadValues(dialog);
        seen.focusOnCreateChart = GetFocus() == drive::Item(dialog, IDOK);
        HWND control = drive::Item(dialog, IDOK);
        // Follows the Tab key from "Create chart" until it wraps round to the same button. The
        // limit of 20 stops the walk if the cycle never returns there.
        do {
            seen.tabOrder.push_back(GetDlgCtrlID(control));
            control = GetNextDlgTabItem(dialog, control, FALSE);
        } while (control != nullptr && control != drive::Item(dialog, IDOK) && seen.tabOrder.size() < 20);
        seen.workingDirectory = WorkingDirectory();
        // Sampled here because the manager is expected to be gone once InitInstance has returned.
        seen.shellManagerAlive = CShellManager::GetInstance() != nullptr;
        seen.isMainWindow = theApp.m_pMainWnd != nullptr && theApp.m_pMainWnd->m_hWnd == dialog;
        seen.bigIcon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0));
        seen.smallIcon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0));
        seen.dragIcon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_QUERYDRAGICON, 0, 0));

        // Every control stands where the template puts it (a list's height is its dropped-down
        // part, so only its top line is compared).
        HWND child = GetWindow(dialog, GW_CHILD);
        // Goes through the child windows and the table in step. Siblings come in the order in
        // which the template created them, so the n-th child belongs to the n-th row.
        for (const ExpectedControl& expected : MAIN_CONTROLS) {
            const RECT want = DialogUnitsToPixels(dialog, expected.x, expected.y, expected.cx, expected.cy);
            const RECT have = ChildRect(dialog, child);
            const bool isList = std::string(expected.className) == "ComboBox";
            if (have.left != want.left || have.top != want.top || have.right != want.right ||
                (!isList && have.bottom != want.bottom)) {
                // Mismatches are gathered in one string instead of stopping at the first, so a
                // single run shows every misplaced control.
                seen.layoutMatches = false;
                seen.layoutMismatch += std::to_string(expected.id) + " " + expected.className + " wants " +
                                       std::to_string(want.left) + "," + std::to_string(want.top) + "-" +
                                       std::to_string(want.right) + "," + std::to_string(want.bottom) + " has " +
                                       std::to_string(have.left) + "," + std::to_string(have.top) + "-" +
                                       std::to_string(have.right) + "," + std::to_string(have.bottom) + "; ";
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        RECT client;
        GetClientRect(dialog, &client);
        // The template's 151 by 204 units describe the client area, without caption and frame, so
        // they are compared with the client rectangle.
        const RECT want = DialogUnitsToPixels(dialog, 0, 0, 151, 204);
        if (client.right != want.right || client.bottom != want.bottom) {
            seen.layoutMatches = false;
            seen.layoutMismatch += "client area";
        }
        // The step must close the dialog itself; otherwise the run would go on until the watchdog
        // ends it.
        drive::Click(dialog, IDCANCEL);
    });

    // FALSE is the normal result here: the modal dialog was the whole program, and the framework
    // is not to start its main message loop.
    EXPECT_FALSE(driver.RunApplication());

    EXPECT_EQ(seen.title, "Plenoro");
    EXPECT_EQ(seen.lists[0], TableLabels<DistanceTable>());
    EXPECT_EQ(seen.lists[1], TableLabels<DistanceTable>());
    EXPECT_EQ(seen.lists[2], TableLabels<FStopTable>());
    EXPECT_EQ(seen.lists[3], TableLabels<FStopTable>());
    // The sizes are stated as numbers too, because the comparison with the tables alone would
    // still pass if a table lost an entry.
    EXPECT_EQ(seen.lists[0].size(), 26u);
    EXPECT_EQ(seen.lists[2].size(), 15u);
    const std::string defaultTexts[] = {"2", "50", "f/4", "f/32"};
    EXPECT_TRUE(std::equal(std::begin(seen.listTexts), std::end(seen.listTexts), std::begin(defaultTexts)));
    EXPECT_EQ(seen.values, DefaultValues());
    EXPECT_TRUE(seen.focusOnCreateChart);
    // Only controls with WS_TABSTOP appear, so labels and group boxes are absent. The order
    // follows the template and not the screen, which puts the focal length field at the top.
    EXPECT_EQ(seen.tabOrder, (std::vector<int>{IDOK, IDCANCEL, IDC_DISTANCE_FROM, IDC_DISTANCE_TO, IDC_FSTOP_FROM,
                                               IDC_FSTOP_TO, IDC_FOCAL_LENGTH, IDC_CIRCLE_OF_CONFUSION}));
    // Windows paths ignore case, so the comparison does as well.
    EXPECT_EQ(_stricmp(seen.workingDirectory.c_str(), documents.path().c_str()), 0)
        << seen.workingDirectory << " is not " << documents.path();
    EXPECT_TRUE(seen.layoutMatches) << seen.layoutMismatch;

    const HICON programIcon = LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDI_MAIN_ICON));
    // Without this fatal check, a missing icon would equal a null handle returned by the dialog.
    // LoadIconW gives the same shared handle for the same resource, which makes comparing handles
    // valid.
    ASSERT_NE(programIcon, nullptr);
    EXPECT_EQ(seen.bigIcon, programIcon);
    EXPECT_EQ(seen.smallIcon, programIcon);
    EXPECT_EQ(seen.dragIcon, programIcon);

    // The framework's services live while the dialog runs; the settings root is only a name.
    EXPECT_TRUE(seen.shellManagerAlive);
    // Together with the value taken during the step, this shows that the service was released by
    // the end of the run.
    EXPECT_EQ(CShellManager::GetInstance(), nullptr);
    EXPECT_TRUE(seen.isMainWindow);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_STREQ(theApp.m_pszRegistryKey, "Local AppWizard-Generated Applications");
    EXPECT_FALSE(SettingsRootExists());
    // The cast gives null for any other visual manager class, so this checks the type of the
    // active one.
    EXPECT_NE(dynamic_cast<CMFCVisualManagerWindows*>(CMFCVisualManager::GetInstance()), nullptr);
    EXPECT_TRUE(driver.messageBoxes.empty());
}

// Every way of closing the main dialog runs "Exit": the chart file goes, with or without one there.
struct CloseRoute {
    // The name labels the case in test output, as PrintTo writes it in place of the raw bytes of
    // the struct.
    const char* name;
    friend void PrintTo(const CloseRoute& param, std::ostream* out) { *out << param.name; }
    // A plain function pointer is enough because the lambdas in CLOSE_ROUTES capture nothing.
    void (*close)(HWND dialog);
    bool chartFilePresent;
};

class MainDialogCloseTest : public AppTest, public ::testing::WithParamInterface<CloseRoute> {};

// The first step closes the dialog by the given route and the second is there only to be left
// over: if the dialog survives, it runs and reports a failure. Hence exactly one step must remain.
TEST_P(MainDialogCloseTest, DeletesTheChartFileAndEnds) {
    // Without this file, the check after the run shows that closing neither needs a chart nor
    // creates one.
    if (GetParam().chartFilePresent) {
        ASSERT_TRUE(WriteFileBytes(ChartPath(), "a chart left by an earlier run\r\n"));
    }
    const CloseRoute route = GetParam();
    driver.Then([route](HWND dialog) { route.close(dialog); });
    driver.Then([](HWND) { ADD_FAILURE() << "the dialog is still open"; });

    EXPECT_FALSE(driver.RunApplication());

    EXPECT_EQ(driver.stepsLeft(), 1u);
    EXPECT_FALSE(FileExists(ChartPath()));
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_FALSE(driver.timedOut);
}

// Key routes post their messages, so the modal loop handles them after the step has returned.
// "EscOnCreateChart" relies on the initial focus being on that button. For "AltF4", lParam holds a
// repeat count of 1 and bit 29, which says that Alt is down.
const CloseRoute CLOSE_ROUTES[] = {
    {"ExitButton", [](HWND dialog) { drive::Click(dialog, IDCANCEL); }, true},
    {"EscOnCreateChart", [](HWND) { drive::PostKeyToFocus(VK_ESCAPE); }, true},
    {"EscInAnEditField",
     [](HWND dialog) {
         // The focus moves first because the key is posted to whichever window has it at that
         // moment.
         drive::FocusControl(dialog, IDC_CIRCLE_OF_CONFUSION);
         drive::PostKeyToFocus(VK_ESCAPE);
     },
     true},
    {"CloseCommand", [](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
    {"AltF4", [](HWND dialog) { PostMessageA(dialog, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29)); }, true},
    {"ExitButtonWithoutAFile", [](HWND dialog) { drive::Click(dialog, IDCANCEL); }, false},
    {"CloseCommandWithoutAFile", [](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
};

INSTANTIATE_TEST_SUITE_P(Routes, MainDialogCloseTest, ::testing::ValuesIn(CLOSE_ROUTES),
                         ParamName<CloseRoute>);

// F1 is a help request that reaches the application and shows nothing.
TEST_F(MainDialogTest, HelpKeyShowsNothingAndChangesNothing) {
    Values after;
    bool stillOpen = false;
    // The key is only posted here. Timer messages are delivered after posted ones, so the loop
    // handles F1 before the next step starts.
    driver.Then([](HWND dialog) {
        drive::FocusControl(dialog, IDC_FOCAL_LENGTH);
        drive::PostKeyToFocus(VK_F1);
    });
    // The focus is still in the focal length field, so this repeats the request and shows that the
    // first one left the dialog working.
    driver.Then([](HWND) { drive::PostKeyToFocus(VK_F1); });
    driver.Then([&](HWND dialog) {
        stillOpen = IsWindowVisible(dialog) != FALSE;
        after = ReadValues(dialog);
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    // Each key press must arrive exactly once as a command.
    EXPECT_EQ(driver.helpCommands, 2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(after, DefaultValues());
    EXPECT_TRUE(driver.messageBoxes.empty());
    // The streamed text is evaluated only on failure, when the list is not empty, so front() has
    // an element to return.
    EXPECT_TRUE(driver.otherWindows.empty()) << driver.otherWindows.front();
    EXPECT_FALSE(driver.timedOut);
}

// Start-up failures of the Documents folder. The shell's own failures cannot be provoked under a
// real shell, so those cases replace its two calls; a missing folder is real.
namespace {

// Stands in for the shell call that finds the folder: it fails and hands back no item list.
HRESULT WINAPI LocateFails(HWND, int, PIDLIST_ABSOLUTE* itemList) {
    *itemList = nullptr;
    return E_FAIL;
}

// Stands in for the second call, which turns the item list into a path; it reports failure and
// leaves an empty path.
BOOL WINAPI NoFileSystemPath(PCIDLIST_ABSOLUTE, LPSTR path) {
    path[0] = '\0';
    return FALSE;
}

// Swaps the shell functions for the lifetime of the object. The old pair is saved before the new
// one is stored and comes back on every way out of the test, including a fatal assertion. The
// object must therefore outlive RunApplication.
class ReplacedShell {
public:
    explicit ReplacedShell(DocumentsFolderShell shell) : m_saved(g_documentsFolderShell) { g_documentsFolderShell = shell; }
    ~ReplacedShell() { g_documentsFolderShell = m_saved; }
    ReplacedShell(const ReplacedShell&) = delete;
    ReplacedShell& operator=(const ReplacedShell&) = delete;

private:
    DocumentsFolderShell m_saved;
};

}  // namespace

class StartupFailureTest : public AppTest {
protected:
    // Starts in a folder of its own with a chart file in it, and in the Documents folder too.
    void SetUp() override {
        // The folder lies inside the test's Documents folder but differs from it, so the two chart
        // files show which directory a deletion took place in.
        start = documents.File("start");
        ASSERT_TRUE(CreateDirectoryA(start.c_str(), nullptr));
        // This also sets the current directory of the drive concerned, on which the expectations
        // about "C:" depend.
        ASSERT_EQ(_chdir(start.c_str()), 0);
        ASSERT_TRUE(WriteFileBytes(start + "\\DepthOfFieldChart.txt", "left here\r\n"));
        ASSERT_TRUE(WriteFileBytes(ChartPath(), "left here\r\n"));
    }

    // Shared checks for a start-up that ends with one message. The caller must have queued exactly
    // one step and finished RunApplication.
    void ExpectStoppedWith(const char* message) {
        // The quit request ended the dialog before any step ran; nothing was deleted.
        EXPECT_EQ(driver.stepsLeft(), 1u);
        // Fatal, because the next line takes the first element; it leaves only this helper, and
        // the calling test goes on.
        ASSERT_EQ(driver.messageBoxes.size(), 1u);
        const SeenMessageBox& box = driver.messageBoxes[0];
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.caption, APP_NAME);
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        EXPECT_FALSE(box.hasIcon);
        EXPECT_TRUE(box.ownedByMainDialog);
        // Both files surviving shows that this ending does not go through "Exit", which deletes
        // the chart file.
        EXPECT_TRUE(FileExists(start + "\\DepthOfFieldChart.txt"));
        EXPECT_TRUE(FileExists(ChartPath()));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_FALSE(driver.timedOut);
    }

    std::string start;
};

TEST_F(StartupFailureTest, NoDocumentsLocationIsToldAndEndsTheDialog) {
    // Only the locating call is replaced; the path conversion remains the real one.
    const ReplacedShell shell({&LocateFails, &SHGetPathFromIDListA});
    driver.Then([](HWND) { ADD_FAILURE() << "the dialog went on running"; });

    // No answer is queued, so the driver presses the message box's default button.
    EXPECT_FALSE(driver.RunApplication());

    ExpectStoppedWith("Cannot get the location of the Documents folder");
    // The fallback "C:" is the current directory of drive C: the folder the program started in.
    EXPECT_EQ(_stricmp(WorkingDirectory().c_str(), start.c_str()), 0) << WorkingDirectory();
}

TEST_F(StartupFailureTest, MissingDocumentsFolderIsToldAndEndsTheDialog) {
    // The folder is never created, so its location can be found but changing to it fails.
    documents.PointAt(documents.File("no such folder"));
    driver.Then([](HWND) { ADD_FAILURE() << "the dialog went on running"; });

    EXPECT_FALSE(driver.RunApplication());

    ExpectStoppedWith("Cannot change to the Documents folder");
    // A failed change leaves the process where it was, in the folder set up by the fixture.
    EXPECT_EQ(_stricmp(WorkingDirectory().c_str(), start.c_str()), 0) << WorkingDirectory();
}

// Unlike the two cases above, this one goes on running: the item list is found but has no path, no
// message appears and the step gets its turn.
TEST_F(StartupFailureTest, LocationWithoutAPathQuietlyStaysOnDriveC) {
    const ReplacedShell shell({&SHGetSpecialFolderLocation, &NoFileSystemPath});
    std::string workingDirectory;
    driver.Then([&](HWND dialog) {
        // Read inside the step, to show the directory in use while the dialog is open.
        workingDirectory = WorkingDirectory();
        drive::Click(dialog, IDCANCEL);
    });

    EXPECT_FALSE(driver.RunApplication());

    // The step ran this time, so nothing is left in the queue.
    EXPECT_EQ(driver.stepsLeft(), 0u);
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(_stricmp(workingDirectory.c_str(), start.c_str()), 0) << workingDirectory;
    // "Exit" deleted the chart file of the directory it ran in, not the Documents folder's.
    EXPECT_FALSE(FileExists(start + "\\DepthOfFieldChart.txt"));
    EXPECT_TRUE(FileExists(ChartPath()));
}
