// The About item of the main dialog's system menu and the About box.
#include "app_test.h"
#include "dialog_template.h"
#include "resource.h"

#include <vector>

namespace {

// Text longer than 127 characters is cut to fit, and an item without text gives an empty string.
std::string MenuText(HMENU menu, int position) {
    char text[128] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Only the menu's own items are searched, not submenus. GetMenuItemCount gives -1 for an invalid
// handle, so the loop does not run and the answer is false.
bool MenuHasCommand(HMENU menu, UINT command) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(AboutBoxTemplate, IsStoredAsDesigned) {
    const DialogTemplate about = LoadDialogTemplate(IDD_ABOUT_DIALOG);
    // The italic and charset values checked below exist only in the extended template format, so a
    // plain template stops the test here.
    ASSERT_TRUE(about.extended);
    EXPECT_EQ(about.caption, "About Plenoro");
    // The whole style word is compared, so an additional bit fails the test just as a missing one
    // does.
    EXPECT_EQ(about.style, static_cast<DWORD>(DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(about.exStyle, 0u);
    // Sizes and positions in a template are dialog units, which scale with the dialog font, not
    // pixels.
    EXPECT_EQ(about.cx, 170);
    EXPECT_EQ(about.cy, 62);
    EXPECT_EQ(about.x, 0);
    EXPECT_EQ(about.y, 0);
    EXPECT_EQ(about.typeface, "MS Shell Dlg");
    EXPECT_EQ(about.pointSize, 8);
    EXPECT_EQ(about.italic, 0);
    EXPECT_EQ(about.charset, DEFAULT_CHARSET);

    constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
    struct Expected {
        const char* className;
        int id;
        // Null accepts any text that is not empty, as for the third control.
        const char* text;
        short x, y, cx, cy;
        DWORD style;
    };
    // Listed in template order, which is also the order in which the dialog creates its child
    // windows. ShowsTheProgramAndHasNoAboutItemOfItsOwn relies on the icon coming first and the
    // version line second.
    const Expected controls[] = {
        {"Static", -1, "#128", 14, 14, 21, 20, CHILD | SS_ICON},
        {"Static", -1, "Plenoro, Version 1.0", 42, 14, 114, 8, CHILD | SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {"Static", -1, nullptr, 42, 26, 114, 8, CHILD | SS_LEFT | WS_GROUP},
        {"Button", IDOK, "OK", 113, 41, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(about.controls.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const Expected& expected = controls[i];
        const TemplateControl& actual = about.controls[i];
        EXPECT_EQ(actual.className, expected.className);
        EXPECT_EQ(actual.id, expected.id);
        if (expected.text != nullptr) {
            EXPECT_EQ(actual.text, expected.text);
        } else {
            EXPECT_FALSE(actual.text.empty());
        }
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
        EXPECT_EQ(actual.cx, expected.cx);
        EXPECT_EQ(actual.cy, expected.cy);
        EXPECT_EQ(actual.style, expected.style);
        EXPECT_EQ(actual.exStyle, 0u);
    }
}

using AboutBoxTest = AppTest;

TEST_F(AboutBoxTest, SystemMenuEndsWithASeparatorAndTheAboutItem) {
    // Filled by the step while the dialog is open and checked after the run, when the menu no
    // longer exists. If the step never ran, count stays 0 and the first assertion below fails.
    struct {
        int count = 0;
        UINT lastId = 0;
        std::string lastText;
        UINT lastState = 0;
        bool separatorBefore = false;
        bool closeComesFirst = false;
    } menu;
    driver.Then([&](HWND dialog) {
        HMENU systemMenu = GetSystemMenu(dialog, FALSE);
        menu.count = GetMenuItemCount(systemMenu);
        menu.lastId = GetMenuItemID(systemMenu, menu.count - 1);
        menu.lastText = MenuText(systemMenu, menu.count - 1);
        menu.lastState = GetMenuState(systemMenu, static_cast<UINT>(menu.count - 1), MF_BYPOSITION);
        menu.separatorBefore =
            (GetMenuState(systemMenu, static_cast<UINT>(menu.count - 2), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        // The last two positions are left out. With 9 items, About is at 8, the separator at 7,
        // and SC_CLOSE is looked for from 0 to 6.
        for (int i = 0; i < menu.count - 2; ++i) {
            menu.closeComesFirst = menu.closeComesFirst || GetMenuItemID(systemMenu, i) == SC_CLOSE;
        }
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    ASSERT_GE(menu.count, 3);
    EXPECT_EQ(menu.lastId, 16u);
    EXPECT_EQ(menu.lastText, "&About Plenoro...");
    // MF_ENABLED and MF_UNCHECKED are both zero, so a normal item can only be recognised by the
    // absence of these bits.
    EXPECT_EQ(menu.lastState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR), 0u);
    EXPECT_TRUE(menu.separatorBefore);
    EXPECT_TRUE(menu.closeComesFirst);
}

// The low four bits and the bits above 15 do not count: every one of these is the About command.
TEST_F(AboutBoxTest, EverySystemCommandOfTheAboutItemOpensAFreshBox) {
    std::vector<WPARAM> codes;
    for (WPARAM code = 16; code <= 31; ++code) {
        codes.push_back(code);
    }
    // With the high word and the low four bits masked off, both codes give 0x0010, which is 16:
    // 0x7FFF001F & 0xFFF0 = 0x0010.
    codes.push_back(0x00010010);
    codes.push_back(0x7FFF001F);
    for (const WPARAM code : codes) {
        // The code is captured by value because the step runs later, inside RunApplication, when
        // the loop variable is gone.
        driver.Then([code](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, code, 0); });
    }
    Values after;
    bool enabledAfter = false;
    driver.Then([&](HWND dialog) {
        after = ReadValues(dialog);
        enabledAfter = IsWindowEnabled(dialog) != FALSE;
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    // One box for each of the 18 codes, 16 from the loop and the two above; a command that opened
    // none or two would change the count.
    ASSERT_EQ(driver.aboutBoxes.size(), codes.size());
    for (const SeenAboutBox& about : driver.aboutBoxes) {
        EXPECT_TRUE(about.ownedByMainDialog);
        EXPECT_TRUE(about.mainDialogDisabled);
    }
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(after, DefaultValues());
    EXPECT_TRUE(driver.otherWindows.empty());
}

// The system's own commands, from 0xF000 up, keep their default handling.
TEST_F(AboutBoxTest, SystemCommandsOfTheSystemOpenNoAboutBox) {
    bool minimised = false;
    bool restored = false;
    HICON dragIcon = nullptr;
    driver.Then([](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    driver.Then([&](HWND dialog) {
        // The effect of SC_MINIMIZE is read one step later than the command was sent, and that of
        // SC_RESTORE likewise.
        minimised = IsIconic(dialog) != FALSE;
        // Painting while minimised draws the program's icon (and must not fail).
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        dragIcon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_QUERYDRAGICON, 0, 0));
        SendMessageA(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    });
    driver.Then([&](HWND dialog) {
        restored = IsIconic(dialog) == FALSE;
        // The highest command value there is once the low four bits are ignored.
        SendMessageA(dialog, WM_SYSCOMMAND, 0xFFF0, 0);
    });
    driver.Then([](HWND dialog) { drive::Click(dialog, IDCANCEL); });

    driver.RunApplication();

    EXPECT_TRUE(minimised);
    EXPECT_TRUE(restored);
    // LoadIcon returns a shared handle, the same one for repeated loads of a resource, so
    // comparing handles is enough.
    EXPECT_EQ(dragIcon, LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDI_MAIN_ICON)));
    EXPECT_TRUE(driver.aboutBoxes.empty());
    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_TRUE(driver.otherWindows.empty());
    EXPECT_FALSE(driver.timedOut);
}

TEST_F(AboutBoxTest, ShowsTheProgramAndHasNoAboutItemOfItsOwn) {
    struct {
        std::string caption;
        std::string version;
        bool focusOnOk = false;
        bool hasIcon = false;
        // Starts as true, unlike the other flags, so that the expectation of false fails if the
        // handler never ran.
        bool ownMenuHasAbout = true;
        bool centredOverOwner = false;
    } seen;
    driver.OnAboutBox([&](HWND about) {
        seen.caption = drive::Text(about);
        // GW_CHILD gives the first child in Z order, here the template's first control, the icon;
        // its next sibling is the version line.
        HWND icon = GetWindow(about, GW_CHILD);
        seen.hasIcon = SendMessageA(icon, STM_GETICON, 0, 0) != 0;
        seen.version = drive::Text(GetWindow(icon, GW_HWNDNEXT));
        seen.focusOnOk = GetFocus() == GetDlgItem(about, IDOK);
        seen.ownMenuHasAbout = MenuHasCommand(GetSystemMenu(about, FALSE), IDM_ABOUT_COMMAND);
        RECT box, owner;
        GetWindowRect(about, &box);
        GetWindowRect(GetWindow(about, GW_OWNER), &owner);
        // Halving whole pixels can shift a centre by one, hence the tolerance below: edges 100 and
        // 275 give 187, while 100 and 276 give 188.
        const int dx = (box.left + box.right) / 2 - (owner.left + owner.right) / 2;
        const int dy = (box.top + box.bottom) / 2 - (owner.top + owner.bottom) / 2;
        seen.centredOverOwner = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
        // F1 here is a help request as well, and the box stays until OK.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_F1, 1);
        // Posted after the key, so F1 is taken from the queue first, while the box is still open.
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    driver.Then([](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, IDM_ABOUT_COMMAND, 0); });
    driver.Then([](HWND dialog) { drive::Click(dialog, IDCANCEL); });

    driver.RunApplication();

    ASSERT_EQ(driver.aboutBoxes.size(), 1u);
    EXPECT_EQ(seen.caption, "About Plenoro");
    EXPECT_EQ(seen.version, "Plenoro, Version 1.0");
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_TRUE(seen.focusOnOk);
    EXPECT_FALSE(seen.ownMenuHasAbout);
    EXPECT_TRUE(seen.centredOverOwner);
    EXPECT_EQ(driver.helpCommands, 1);
    EXPECT_TRUE(driver.otherWindows.empty());
    EXPECT_FALSE(driver.timedOut);
}

// However the About box closes, the main dialog is back, enabled and unchanged.
struct AboutCloseRoute {
    const char* name;
    // GoogleTest finds this when it prints a parameter, and so shows the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const AboutCloseRoute& param, std::ostream* out) { *out << param.name; }
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*close)(HWND about);
};

class AboutBoxCloseTest : public AppTest, public ::testing::WithParamInterface<AboutCloseRoute> {};

TEST_P(AboutBoxCloseTest, ReturnsToTheMainDialog) {
    const AboutCloseRoute route = GetParam();
    driver.OnAboutBox([route](HWND about) { route.close(about); });
    Values after;
    bool enabled = false;
    bool active = false;
    driver.Then([](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, IDM_ABOUT_COMMAND, 0); });
    // Runs once the box is gone, since the state read here is that of the main dialog after the
    // return.
    driver.Then([&](HWND dialog) {
        after = ReadValues(dialog);
        enabled = IsWindowEnabled(dialog) != FALSE;
        // Activation returns to the owner only if it is enabled before the box is destroyed;
        // otherwise Windows may activate another window.
        active = GetActiveWindow() == dialog;
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    EXPECT_EQ(driver.aboutBoxes.size(), 1u);
    EXPECT_EQ(after, DefaultValues());
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(active);
    // Shows that the second step ran too, so the values above were really read.
    EXPECT_EQ(driver.stepsLeft(), 0u);
    EXPECT_FALSE(driver.timedOut);
}

// Enter presses the default button. The box has no Cancel button, but the dialog manager still
// turns Esc into IDCANCEL, and the default handling of SC_CLOSE leads there through WM_CLOSE.
const AboutCloseRoute ABOUT_CLOSE_ROUTES[] = {
    {"OkButton", [](HWND about) { drive::Click(about, IDOK); }},
    {"Enter", [](HWND) { drive::PostKeyToFocus(VK_RETURN); }},
    {"Esc", [](HWND) { drive::PostKeyToFocus(VK_ESCAPE); }},
    {"CloseCommand", [](HWND about) { PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

// The route names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routes, AboutBoxCloseTest, ::testing::ValuesIn(ABOUT_CLOSE_ROUTES),
                         ParamName<AboutCloseRoute>);
