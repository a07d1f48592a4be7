/*
 * Sends a text to the first of three places that applies: the stream a RedirectedConsole set, a
 * Windows console as UTF-16, or the C stream as bytes. The two pointers below are shared by all
 * the functions here; a RedirectedConsole sets them and its destructor puts the earlier ones back,
 * so nested ones must end in reverse order.
 */
#include "console_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "windows_text.h"

namespace {

// The streams of a RedirectedConsole in scope, or null.
std::FILE* redirectedOutput = nullptr;
std::FILE* redirectedError = nullptr;

#ifdef _WIN32
// True when the handle is a console: the text went to it as UTF-16.
bool WroteToConsole(DWORD which, std::string_view text) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, which leaves the text to the caller's byte path.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
        return false;
    }
    const std::wstring wide = FromUtf8(text);
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        // Goes out in pieces: 20000 units as 8192, 8192 and 3616.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
        if (!WriteConsoleW(handle, wide.data() + at, size, &written, nullptr) || written == 0) {
            break;
        }
        at += written;
    }
    // True even after a failed write, so that the caller does not send the text again as bytes.
    return true;
}
#endif

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

void WriteToStandardError(std::string_view text) {
    if (redirectedError != nullptr) return Write(redirectedError, text);
#ifdef _WIN32
    if (WroteToConsole(STD_ERROR_HANDLE, text)) return;
#endif
    Write(stderr, text);
}

void WriteToStandardOutput(std::string_view text) {
    if (redirectedOutput != nullptr) return Write(redirectedOutput, text);
#ifdef _WIN32
    // WriteConsoleW bypasses stdout's buffer; unflushed, earlier output would appear after this
    // text.
    std::fflush(stdout);
    if (WroteToConsole(STD_OUTPUT_HANDLE, text)) return;
#endif
    Write(stdout, text);
}

void ReportMessage(std::string_view message) {
    WriteToStandardError(std::string(PROGRAM_NAME) + ": " + std::string(message) + "\n");
}

std::FILE* StandardOutputStream() {
    return redirectedOutput != nullptr ? redirectedOutput : stdout;
}

RedirectedConsole::RedirectedConsole(std::FILE* output, std::FILE* error)
    : previousOutput_(redirectedOutput), previousError_(redirectedError) {
    redirectedOutput = output;
    redirectedError = error;
}

RedirectedConsole::~RedirectedConsole() {
    redirectedOutput = previousOutput_;
    redirectedError = previousError_;
}
