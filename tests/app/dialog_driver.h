// Drives the program's real dialogs from inside the test process, on the test's own thread.
//
// A thread-local WH_CBT hook learns each dialog as the system creates and activates it; a thread
// timer runs the test's steps inside the main dialog's modal loop whenever that dialog is idle and
// enabled (no message box or About box over it); message boxes and About boxes are read and
// answered from 1 ms timers once they are laid out; a watchdog ends a run that hangs.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SeenMessageBox {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // visible buttons among IDOK..IDCONTINUE, by id
    int defaultButton = 0;
    bool hasIcon = false;
    bool questionIcon = false;
    bool ownedByMainDialog = false;
};

struct SeenAboutBox {
    bool ownedByMainDialog = false;
    bool mainDialogDisabled = false;
};

class DialogDriver {
public:
    using Step = std::function<void(HWND mainDialog)>;

    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Adds a step. Steps run in order, each once the previous one has returned and every box it
    // opened has closed.
    void Then(Step step);
    // The answer to the next message box (IDOK, IDYES, IDNO); without one, the default button.
    void AnswerNextMessageBox(int answer);
    // What to do with each About box once it is laid out; by default it is closed with OK.
    void OnAboutBox(std::function<void(HWND about)> handler);

    // Runs the program's start-up (the application's InitInstance) with the steps, and cleans
    // up the quit request that the end of the main window leaves in the queue. Returns the
    // result of InitInstance.
    BOOL RunApplication();

    HWND mainDialog = nullptr;
    std::vector<SeenMessageBox> messageBoxes;
    std::vector<SeenAboutBox> aboutBoxes;
    // Top-level windows created while the steps ran that were neither a message box nor an About
    // box (a help window, an error dialog of the shell, ...), by class name.
    std::vector<std::string> otherWindows;
    // WM_COMMAND ID_HELP messages that reached the main dialog.
    int helpCommands = 0;
    // Steps that never ran because the main dialog ended first.
    std::size_t stepsLeft() const { return m_steps.size(); }
    bool timedOut = false;

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProcHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD);
    static void CALLBACK BoxTimer(HWND, UINT, UINT_PTR id, DWORD);
    static void CALLBACK WatchdogTimer(HWND, UINT, UINT_PTR, DWORD);

    void OnActivate(HWND hwnd);
    void HandleMessageBox(HWND box);

    std::deque<Step> m_steps;
    std::deque<int> m_answers;
    std::function<void(HWND)> m_aboutHandler;
    bool m_inStep = false;
    bool m_stepsStarted = false;
    std::set<HWND> m_handled;
    std::map<UINT_PTR, HWND> m_pendingBoxes;
    HHOOK m_cbtHook = nullptr;
    HHOOK m_callWndProcHook = nullptr;
    UINT_PTR m_stepTimer = 0;
    UINT_PTR m_watchdog = 0;
};

// Helpers for steps.
namespace drive {

HWND Item(HWND dialog, int id);
std::string Text(HWND hwnd);
// Presses a push button as a click does (its BN_CLICKED reaches the dialog at once).
void Click(HWND dialog, int id);
// Moves the keyboard focus the way Tab does, then posts the key to the focused window; the modal
// loop's dialog manager turns Enter and Esc into the dialog's commands.
void FocusControl(HWND dialog, int id);
void PostKeyToFocus(WPARAM key);
// Types into a drop-down list's text field, replacing what it shows, as the keyboard does: the
// list loses its selection.
void TypeIntoList(HWND dialog, int id, const std::string& text);

}  // namespace drive
