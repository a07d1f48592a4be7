#include "chart_output.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "chart_options.h"
#include "console_text.h"
#include "typed_text.h"
#include "windows_text.h"

#include <csignal>
#include <new>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The name that stands for standard output, as for most Unix tools.
constexpr std::string_view STANDARD_OUTPUT_NAME = "-";

void Report(const std::string& message) { ReportMessage(message); }

// `error` is the errno of the failed call, or 0 where the C library set none.
std::string ErrnoText(int error) {
    return error != 0 ? std::strerror(error) : "the write failed";
}

void ReportCannotOpen(const std::string& name, const std::string& reason) {
    Report("cannot open " + QuotedOptionText(name) + " for writing: " + reason);
}

// What is written, as a failure names it: "the chart" (WriteChartOutput's `what`).
std::string_view whatIsWritten = "the chart";

// After a failure that left an earlier file untouched, the message says so.
void ReportCannotWrite(const std::string& where, const std::string& reason, bool keptEarlier) {
    Report("cannot write " + std::string(whatIsWritten) + " to " + where + ": " + reason +
           (keptEarlier ? " (" + where + " is left as it was)" : ""));
}

// The text of a failure for lack of memory.
constexpr char OUT_OF_MEMORY[] = "not enough memory";

// Writes through `writeChart` into the open stream and closes it. On failure, `reason` says why:
// a writer that runs out of memory fails like a write that does; any other exception is passed
// on once the stream is closed.
bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& writeChart,
                   std::string& reason) {
    errno = 0;
    bool written = false;
    try {
        written = writeChart(file);
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        reason = OUT_OF_MEMORY;
        return false;
    } catch (...) {
        std::fclose(file);
        throw;
    }
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = errno;
    if (written && closed) return true;
    reason = ErrnoText(error);
    return false;
}

#ifdef _WIN32

using NativePath = std::wstring;

// The new file while it is written: a Ctrl+C, Ctrl+Break or closed console window, which end
// the program, removes it first (from the thread that Windows starts for the event).
std::atomic<const wchar_t*> pendingFile{nullptr};

BOOL WINAPI RemovePendingFile(DWORD /*event*/) {
    if (const wchar_t* pending = pendingFile.load()) DeleteFileW(pending);
    return FALSE;  // then the default: the program ends
}

// abort() (where an exception that nothing catches ends) raises SIGABRT through the C library:
// the file goes first, then the program ends as it would have.
extern "C" void RemovePendingFileAndAbort(int signalNumber) {
    if (const wchar_t* pending = pendingFile.load()) DeleteFileW(pending);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void PrepareForEndingSignals() {
    SetConsoleCtrlHandler(RemovePendingFile, TRUE);
    std::signal(SIGABRT, RemovePendingFileAndAbort);
}

// Nothing to hold on Windows: the handler runs beside the program, not inside it.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {}
};

// The system's text for a Win32 error, without the full stop and line end it comes with.
std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' ||
                             text.back() == L'.' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : ToUtf8(text);
}

std::FILE* OpenForWriting(const NativePath& path) { return _wfopen(path.c_str(), L"wb"); }

// What the name stands for now: nothing yet, a regular file, or something else (a device such
// as NUL or CON, a pipe, a folder), written directly.
enum class Existing { NOTHING, REGULAR_FILE, OTHER };

Existing Examine(const NativePath& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Existing::NOTHING : Existing::OTHER;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileType(handle) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(handle, &information) &&
                         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(handle);
    return regular ? Existing::REGULAR_FILE : Existing::OTHER;
}

// Whether the user could write the existing file itself: it is not read-only and no other
// program holds it against writers. On failure, `reason` says why.
bool MayReplace(const NativePath& path, std::string& reason) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = SystemErrorText(GetLastError());
        return false;
    }
    CloseHandle(handle);
    return true;
}

// A new, empty file of our own in the folder of `path`, open for writing; null on failure.
std::FILE* CreateNewFileBeside(const NativePath& path, NativePath& created, std::string& reason) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const DWORD process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = L"plenoro-chart-" + std::to_wstring(process) + L"-" +
                                  std::to_wstring(attempt) + L".tmp";
        created = (folder / name).wstring();
        // Shared for deleting alone: so that a Ctrl+C may remove it while it is written.
        const HANDLE handle = CreateFileW(created.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS) continue;
            reason = SystemErrorText(error);
            return nullptr;
        }
        pendingFile = created.c_str();
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        std::FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
        if (file != nullptr) return file;
        reason = ErrnoText(errno);
        if (descriptor >= 0) {
            _close(descriptor);
        } else {
            CloseHandle(handle);
        }
        DeleteFileW(created.c_str());
        pendingFile = nullptr;
        return nullptr;
    }
    reason = SystemErrorText(ERROR_FILE_EXISTS);
    return nullptr;
}

bool PutInPlace(const NativePath& complete, const NativePath& path, std::string& reason) {
    if (MoveFileExW(complete.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    reason = SystemErrorText(GetLastError());
    return false;
}

void RemoveFile(const NativePath& path) { DeleteFileW(path.c_str()); }

// The file to replace: the name itself.
NativePath FileBehind(const NativePath& path) { return path; }

#else  // POSIX

using NativePath = std::string;

// The new file while it is written: SIGINT, SIGTERM and SIGHUP, which end the program, remove it
// first, and so does SIGABRT, which abort() raises (an exception that nothing catches ends there).
// It is set and cleared with those signals held, so that a handler finds the file it names (or
// none).
std::atomic<const char*> pendingFile{nullptr};
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

extern "C" void RemovePendingFileAndEnd(int signalNumber) {
    if (const char* pending = pendingFile.load()) unlink(pending);
    // The handler is back to the default since it was entered (SA_RESETHAND), and the signal is
    // held while it runs: once it returns, the signal ends the program as it would have
    // (a shell sees 128 + the signal's number).
    raise(signalNumber);
}

void PrepareForEndingSignals() {
    // A write beyond a file-size limit fails with EFBIG and is reported like any other failure,
    // instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action{};
    action.sa_handler = RemovePendingFileAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : ENDING_SIGNALS) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    for (const int signalNumber : ENDING_SIGNALS) {
        struct sigaction previous{};
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signalNumber, &action, nullptr);
    }
}

// Holds the ending signals for its lifetime: a step and the record of it happen together.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signalNumber : ENDING_SIGNALS) sigaddset(&held, signalNumber);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

std::FILE* OpenForWriting(const NativePath& path) { return std::fopen(path.c_str(), "wb"); }

// What the name stands for now: nothing yet, a regular file (through any symbolic links), or
// something else (a device, a pipe, a folder, a link to nothing), written directly.
enum class Existing { NOTHING, REGULAR_FILE, OTHER };

Existing Examine(const NativePath& path) {
    struct stat status{};
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Existing::NOTHING : Existing::OTHER;
    }
    if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0) return Existing::OTHER;
    return S_ISREG(status.st_mode) ? Existing::REGULAR_FILE : Existing::OTHER;
}

bool MayReplace(const NativePath& path, std::string& reason) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
    reason = ErrnoText(errno);
    return false;
}

// The permissions that the new file takes: those of the file it replaces, else those that
// creating the file directly would give.
mode_t ModeFor(const NativePath& path) {
    struct stat status{};
    if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::FILE* CreateNewFileBeside(const NativePath& path, NativePath& created, std::string& reason) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    created = (folder / ".plenoro-chart-XXXXXX").string();
    int descriptor = -1;
    {
        const EndingSignalsHeld held;
        descriptor = mkstemp(created.data());
        if (descriptor >= 0) pendingFile = created.c_str();
    }
    if (descriptor < 0) {
        reason = ErrnoText(errno);
        return nullptr;
    }
    std::FILE* file = nullptr;
    if (fchmod(descriptor, ModeFor(path)) == 0) file = fdopen(descriptor, "wb");
    if (file != nullptr) return file;
    reason = ErrnoText(errno);
    close(descriptor);
    unlink(created.c_str());
    pendingFile = nullptr;
    return nullptr;
}

bool PutInPlace(const NativePath& complete, const NativePath& path, std::string& reason) {
    if (std::rename(complete.c_str(), path.c_str()) == 0) return true;
    reason = ErrnoText(errno);
    return false;
}

void RemoveFile(const NativePath& path) { unlink(path.c_str()); }

// The file that a name leads to through symbolic links, so that the link itself stays; the
// name itself when it leads to nothing yet.
NativePath FileBehind(const NativePath& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? NativePath(resolved) : path;
}

#endif

int WriteChartToStandardOutput(const std::function<bool(std::FILE*)>& writeChart) {
    std::FILE* out = StandardOutputStream();
#ifdef _WIN32
    // In text mode the C library would turn every LF into CR LF once more.
    if (out == stdout) _setmode(_fileno(stdout), _O_BINARY);
#endif
    errno = 0;
    try {
        if (writeChart(out) && std::fflush(out) == 0) return OUTPUT_WRITTEN;
    } catch (const std::bad_alloc&) {
        std::fflush(out);
        ReportCannotWrite("standard output", OUT_OF_MEMORY, false);
        return OUTPUT_FAILED;
    }
    ReportCannotWrite("standard output", ErrnoText(errno), false);
    return OUTPUT_FAILED;
}

// A device or a pipe: opened and written as it is, with no earlier content to keep.
int WriteDirectly(const std::string& name, const NativePath& path,
                  const std::function<bool(std::FILE*)>& writeChart) {
    std::FILE* file = OpenForWriting(path);
    if (file == nullptr) {
        ReportCannotOpen(name, ErrnoText(errno));
        return OUTPUT_FAILED;
    }
    std::string reason;
    if (WriteAndClose(file, writeChart, reason)) return OUTPUT_WRITTEN;
    ReportCannotWrite(QuotedOptionText(name), reason, false);
    return OUTPUT_FAILED;
}

// Writes a new file beside the target and renames it into the target's place once complete.
int WriteWhole(const std::string& name, const NativePath& path, bool replacing,
               const std::function<bool(std::FILE*)>& writeChart) {
    std::string reason;
    if (replacing && !MayReplace(path, reason)) {
        ReportCannotOpen(name, reason);
        return OUTPUT_FAILED;
    }
    const NativePath target = FileBehind(path);
    NativePath complete;
    std::FILE* file = CreateNewFileBeside(target, complete, reason);
    if (file == nullptr && replacing) {
        // The file itself may be writable in a folder that is not.
        Report("cannot make the new chart beside " + QuotedOptionText(name) + ", in its folder: " +
               reason + " (" + QuotedOptionText(name) + " is left as it was)");
        return OUTPUT_FAILED;
    }
    if (file == nullptr) {
        ReportCannotOpen(name, reason);
        return OUTPUT_FAILED;
    }
    bool written = false;
    try {
        written = WriteAndClose(file, writeChart, reason);
    } catch (...) {
        // Any other exception: the new file goes before it is passed on.
        const EndingSignalsHeld held;
        RemoveFile(complete);
        pendingFile = nullptr;
        throw;
    }
    {
        const EndingSignalsHeld held;
        written = written && PutInPlace(complete, target, reason);
        if (!written) RemoveFile(complete);
        pendingFile = nullptr;
    }
    if (written) return OUTPUT_WRITTEN;
    ReportCannotWrite(QuotedOptionText(name), reason, replacing);
    return OUTPUT_FAILED;
}

}  // namespace

int WriteChartOutput(const std::string& pathUtf8,
                     const std::function<bool(std::FILE*)>& writeChart, std::string_view what) {
    whatIsWritten = what;
    PrepareForEndingSignals();
    if (pathUtf8.empty() || pathUtf8 == STANDARD_OUTPUT_NAME) {
        return WriteChartToStandardOutput(writeChart);
    }
#ifdef _WIN32
    const NativePath path = FromUtf8(pathUtf8);
#else
    const NativePath& path = pathUtf8;
#endif
    switch (Examine(path)) {
    case Existing::NOTHING:
        return WriteWhole(pathUtf8, path, false, writeChart);
    case Existing::REGULAR_FILE:
        return WriteWhole(pathUtf8, path, true, writeChart);
    case Existing::OTHER:
        break;
    }
    return WriteDirectly(pathUtf8, path, writeChart);
}
