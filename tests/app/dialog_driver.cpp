/*
 * Runs a modal dialog application under test on the test's own thread. RunApplication installs the
 * hooks and timers and then blocks in InitInstance, so everything else here happens in callbacks
 * dispatched by whichever modal loop is running. The CBT hook finds the main dialog and queues
 * each later dialog for a one-shot timer, which records and answers it, while the step timer feeds
 * queued steps to the main dialog. Callbacks reach the current driver through g_driver, so only
 * one driver may exist at a time.
 */
#include "dialog_driver.h"

#include "plenoro_app.h"

#include <gtest/gtest.h>

namespace {

// Hook and timer procedures get no user pointer, so they find the driver here. It is null between
// tests, and the callbacks check for that.
DialogDriver* g_driver = nullptr;

constexpr UINT STEP_PERIOD_MS = 10;
constexpr UINT WATCHDOG_MS = 20000;
constexpr int MESSAGE_BOX_TEXT_ID = 0xFFFF;

std::string ClassName(HWND hwnd) {
    char name[64] = "";
    // If the call fails, the initialised buffer leaves an empty name, which matches no class
    // compared here.
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

bool IsTopLevelDialog(HWND hwnd) {
    // "#32770" is the system's dialog class, which message boxes share. The style test leaves out
    // dialogs embedded as children.
    return ClassName(hwnd) == "#32770" && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) == 0;
}

bool IsAboutBox(HWND hwnd) {
    return drive::Text(hwnd) == "About Plenoro";
}

}  // namespace

DialogDriver::DialogDriver() {
    g_driver = this;
}

DialogDriver::~DialogDriver() {
    g_driver = nullptr;
}

void DialogDriver::Then(Step step) {
    m_steps.push_back(std::move(step));
}

void DialogDriver::AnswerNextMessageBox(int answer) {
    m_answers.push_back(answer);
}

void DialogDriver::OnAboutBox(std::function<void(HWND about)> handler) {
    m_aboutHandler = std::move(handler);
}

BOOL DialogDriver::RunApplication() {
    // Both hooks must be in place before InitInstance, because the main dialog is recognised by
    // its creation.
    m_cbtHook = SetWindowsHookExA(WH_CBT, &CbtHook, nullptr, GetCurrentThreadId());
    m_callWndProcHook = SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProcHook, nullptr, GetCurrentThreadId());
    // With no window, SetTimer picks the id itself and returns it, so the id must be kept for
    // KillTimer. The callback runs from any message loop on the thread, including that of a
    // message box.
    m_stepTimer = SetTimer(nullptr, 0, STEP_PERIOD_MS, &StepTimer);
    m_watchdog = SetTimer(nullptr, 0, WATCHDOG_MS, &WatchdogTimer);

    const BOOL result = theApp.InitInstance();

    KillTimer(nullptr, m_stepTimer);
    KillTimer(nullptr, m_watchdog);
    // A box timer left running would fire during a later test.
    for (const auto& pending : m_pendingBoxes) {
        KillTimer(nullptr, pending.first);
    }
    m_pendingBoxes.clear();
    UnhookWindowsHookEx(m_cbtHook);
    UnhookWindowsHookEx(m_callWndProcHook);
    // The destroyed main window asked the thread to quit; the next test's dialog must not see it.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return result;
}

LRESULT CALLBACK DialogDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    DialogDriver* self = g_driver;
    if (self != nullptr && code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (self->mainDialog == nullptr && IsTopLevelDialog(hwnd)) {
            // The first top-level dialog created is taken as the main one; later dialogs are dealt
            // with on activation.
            self->mainDialog = hwnd;
        } else if (self->m_stepsStarted && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) == 0 &&
                   !IsTopLevelDialog(hwnd) && ClassName(hwnd) != "ComboLBox") {
            // Windows made before the first step are not recorded, nor is the drop-down part of a
            // combo box.
            self->otherWindows.push_back(ClassName(hwnd));
        }
    } else if (self != nullptr && code == HCBT_ACTIVATE) {
        self->OnActivate(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DialogDriver::CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
    DialogDriver* self = g_driver;
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (self != nullptr && code == HC_ACTION && message->hwnd == self->mainDialog &&
        message->message == WM_COMMAND && LOWORD(message->wParam) == ID_HELP) {
        // This hook sees sent messages before the window procedure does; it only counts them.
        ++self->helpCommands;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void DialogDriver::OnActivate(HWND hwnd) {
    // A dialog is activated again whenever it regains the focus; m_handled ensures that it is
    // queued once.
    if (hwnd == mainDialog || !IsTopLevelDialog(hwnd) || m_handled.count(hwnd) != 0) {
        return;
    }
    m_handled.insert(hwnd);
    if (GetDlgItem(hwnd, MESSAGE_BOX_TEXT_ID) == nullptr && !IsAboutBox(hwnd)) {
        // An unexpected dialog is recorded with its title, and BoxTimer later asks it to close.
        otherWindows.push_back("#32770 " + drive::Text(hwnd));
    }
    // The buttons are laid out only after the activation: look at the box from a timer.
    m_pendingBoxes[SetTimer(nullptr, 0, 1, &BoxTimer)] = hwnd;
}

void CALLBACK DialogDriver::BoxTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // Thread timers repeat, so this one is killed before a handler can run a nested message loop.
    KillTimer(nullptr, id);
    DialogDriver* self = g_driver;
    if (self == nullptr) {
        return;
    }
    const auto pending = self->m_pendingBoxes.find(id);
    if (pending == self->m_pendingBoxes.end()) {
        return;
    }
    HWND box = pending->second;
    // Until this entry is gone StepTimer holds back the steps; afterwards the disabled main dialog
    // does so while the box is open.
    self->m_pendingBoxes.erase(pending);
    if (!IsWindow(box)) {
        return;
    }
    if (GetDlgItem(box, MESSAGE_BOX_TEXT_ID) != nullptr) {
        self->HandleMessageBox(box);
    } else if (IsAboutBox(box)) {
        SeenAboutBox seen;
        seen.ownedByMainDialog = GetWindow(box, GW_OWNER) == self->mainDialog;
        seen.mainDialogDisabled = !IsWindowEnabled(self->mainDialog);
        self->aboutBoxes.push_back(seen);
        if (self->m_aboutHandler) {
            // A custom handler takes over closing the box, as no OK click follows.
            self->m_aboutHandler(box);
        } else {
            drive::Click(box, IDOK);
        }
    } else {
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
}

void DialogDriver::HandleMessageBox(HWND box) {
    SeenMessageBox seen;
    seen.caption = drive::Text(box);
    seen.text = drive::Text(GetDlgItem(box, MESSAGE_BOX_TEXT_ID));
    seen.ownedByMainDialog = GetWindow(box, GW_OWNER) == mainDialog;
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND button = GetDlgItem(box, id);
        if (button != nullptr && IsWindowVisible(button)) {
            seen.buttons.push_back(id);
            // For a Yes/No box that defaults to No, buttons becomes {6, 7} and defaultButton 7.
            if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                seen.defaultButton = id;
            }
        }
    }
    // The icon is a static with SS_ICON (its id differs between systems).
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == "Static" && IsWindowVisible(child) &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            seen.hasIcon = icon != nullptr;
            // LoadIconA returns a shared handle for a system icon, so comparing handles identifies
            // it.
            seen.questionIcon = icon != nullptr && icon == LoadIconA(nullptr, IDI_QUESTION);
        }
    }
    messageBoxes.push_back(seen);

    // Queued answers are used up in order: with only IDNO queued, the first box gets IDNO and the
    // second its default button.
    int answer = seen.defaultButton != 0 ? seen.defaultButton : IDOK;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

void CALLBACK DialogDriver::StepTimer(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = g_driver;
    // A step that opens a box stays on the stack while the box's loop dispatches this timer, hence
    // m_inStep. The other tests wait until no box is pending or disabling the main dialog.
    if (self == nullptr || self->m_inStep || self->mainDialog == nullptr ||
        !IsWindow(self->mainDialog) || !IsWindowEnabled(self->mainDialog) ||
        !self->m_pendingBoxes.empty() || self->m_steps.empty()) {
        return;
    }
    self->m_stepsStarted = true;
    // The step leaves the queue before it runs, so stepsLeft counts only steps that never started,
    // even if this one ends the dialog.
    Step step = std::move(self->m_steps.front());
    self->m_steps.pop_front();
    self->m_inStep = true;
    step(self->mainDialog);
    self->m_inStep = false;
}

void CALLBACK DialogDriver::WatchdogTimer(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = g_driver;
    if (self == nullptr) {
        return;
    }
    // The first firing reports the failure and changes to a 500 ms period. Each firing closes one
    // layer, so nested boxes go one after another. The new id replaces m_watchdog so that
    // RunApplication stops the right timer.
    if (!self->timedOut) {
        ADD_FAILURE() << "the dialog run did not end in time; closing it";
        self->timedOut = true;
        KillTimer(nullptr, self->m_watchdog);
        self->m_watchdog = SetTimer(nullptr, 0, 500, &WatchdogTimer);
    }
    self->m_steps.clear();
    // Close whatever is open, innermost first, then the main dialog.
    EndMenu();
    HWND popup = GetLastActivePopup(self->mainDialog);
    if (popup != nullptr && popup != self->mainDialog) {
        // Which command ends a popup depends on its buttons, so both are posted.
        PostMessageA(popup, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        PostMessageA(popup, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (self->mainDialog != nullptr) {
        PostMessageA(self->mainDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

namespace drive {

HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

std::string Text(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    // The extra character holds the terminator: for "50" the length is 2, the buffer 3 and the
    // result is cut back to 2.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void Click(HWND dialog, int id) {
    // The message is sent, so this returns only after the command is handled, including any modal
    // box it opens.
    SendMessageA(Item(dialog, id), BM_CLICK, 0, 0);
}

void FocusControl(HWND dialog, int id) {
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(dialog, id)), TRUE);
}

void PostKeyToFocus(WPARAM key) {
    // Posting matters: a sent key would bypass the modal loop and its dialog key handling.
    PostMessageA(GetFocus(), WM_KEYDOWN, key, 1);
}

void TypeIntoList(HWND dialog, int id, const std::string& text) {
    HWND edit = FindWindowExA(Item(dialog, id), nullptr, "Edit", nullptr);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The first typed character replaces the selection; with no characters, Backspace has to
    // delete it.
    if (text.empty()) {
        SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    }
    for (const char c : text) {
        // The cast keeps characters above 0x7F from being sign-extended.
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

}  // namespace drive
