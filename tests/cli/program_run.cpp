/*
 * Starts a command-line program as a child process, sends its standard output and standard error
 * to files, and hands back the exit status with the text read from those files. RunProgram and
 * BesideThisProgram each have a Windows and a POSIX body, and the code after them is common to
 * both. The Expect functions build argument lists, go through RunPlenoroChart and RunAndRead to
 * RunProgram, and check the Outcome with GoogleTest. Runs share stderr.txt and answer.txt in the
 * current directory, so two runs there must not overlap.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#ifdef _WIN32

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when it is empty or
// holds a blank or a quote, with the backslashes before a quote (and before the closing quote)
// doubled.
void AppendQuoted(std::string& commandLine, const std::string& arg) {
    // Backslashes alone need no quoting, because the parser takes them literally unless a quote
    // follows.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
        commandLine += arg;
        return;
    }
    commandLine += '"';
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // The extra backslash escapes the quote itself: one backslash and a quote in the argument
        // come out as three backslashes and a quote. Before any other character the held-back
        // backslashes go out unchanged.
        commandLine.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        commandLine += c;
    }
    commandLine.append(2 * backslashes, '\\');
    commandLine += '"';
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // The first call only measures. The length is passed explicitly, so the count has no
    // terminator in it and fits the string exactly.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

HANDLE CreateInheritableFile(const std::filesystem::path& path) {
    // TRUE makes the handle inheritable; without it the child could not write through it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::filesystem::path BesideThisProgram(const std::string& relativePath) {
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    return (std::filesystem::path(std::string(self, length)).parent_path() / relativePath)
        .lexically_normal();
}

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& stdoutPath, const std::filesystem::path& stderrPath) {
    std::string commandLine;
    AppendQuoted(commandLine, program.u8string());
    for (const std::string& arg : args) {
        commandLine += ' ';
        AppendQuoted(commandLine, arg);
    }
    const std::wstring wideProgram = program.wstring();
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    // Under Wine on a busy machine, the output files of the run before may still be held for a
    // moment, or a start refused: the start is tried again until it succeeds (a few seconds at
    // most), as a user would start the program again.
    for (int attempt = 0; attempt < 200 && !started; ++attempt) {
        if (attempt > 0) Sleep(25);
        HANDLE out = CreateInheritableFile(stdoutPath);
        HANDLE err = CreateInheritableFile(stderrPath);
        // Built afresh for each attempt, because CreateProcessW may write into the command-line
        // buffer it is given.
        std::wstring wideCommandLine = FromUtf8(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = err;
        started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                  CreateProcessW(wideProgram.c_str(), wideCommandLine.data(), nullptr, nullptr,
                                 TRUE, 0, nullptr, nullptr, &startup, &process);
        // The child holds its own inherited copies, so the parent's are closed after every
        // attempt, whether it started or not.
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    }
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const BOOL ended = GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended ? static_cast<int>(status) : -1;
}

#else

std::filesystem::path BesideThisProgram(const std::string& relativePath) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / relativePath)
        .lexically_normal();
}

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& stdoutPath, const std::filesystem::path& stderrPath) {
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argStrings is complete, since growing the vector could move
    // the strings and leave them dangling.
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirections are carried out in the child, so this process keeps its own standard output
    // and error.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success.
    if (spawned != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit status and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

std::string Describe(const std::vector<std::string>& args) {
    std::string text = "plenoro-chart";
    for (const std::string& arg : args) text += " '" + arg + "'";
    return text;
}

std::uint64_t Fingerprint(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would flip the upper bits of the hash. The multiplication wraps modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

Outcome RunAndRead(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& stdoutPath) {
    const int status = RunProgram(program, args, stdoutPath, "stderr.txt");
    const std::string out =
        std::filesystem::is_regular_file(stdoutPath) ? ReadFileBytes(stdoutPath) : "";
    // Carriage returns are dropped from the error text only; standard output stays byte for byte,
    // so sizes and fingerprints count them.
    return {status, out, WithoutCarriageReturns(ReadFileBytes("stderr.txt"))};
}

const std::filesystem::path& PlenoroChartProgram() {
    // Worked out on the first call and kept for later ones.
    static const std::filesystem::path program = BesideThisProgram(PLENORO_CHART_FROM_TESTS);
    return program;
}

Outcome RunPlenoroChart(const std::vector<std::string>& args,
                        const std::filesystem::path& stdoutPath) {
    return RunAndRead(PlenoroChartProgram(), args, stdoutPath);
}

void ExpectFingerprints(const std::vector<FingerprintCase>& cases) {
    for (const FingerprintCase& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = RunPlenoroChart(c.args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out.size(), c.size);
        EXPECT_EQ(Fingerprint(outcome.out), c.fingerprint) << std::hex << Fingerprint(outcome.out);
    }
}

void ExpectRefusals(const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        std::vector<std::string> args = c.args;
        // Naming an output file lets the last check show that a refused run creates none. An
        // answer.txt already in the directory would fail that check.
        args.insert(args.end(), {"-o", "answer.txt"});
        const Outcome outcome = RunPlenoroChart(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_FALSE(std::filesystem::exists("answer.txt"));
    }
}

void ExpectOutputFileHoldsStandardOutput(const std::vector<std::string>& args) {
    SCOPED_TRACE(Describe(args));
    const Outcome toStdout = RunPlenoroChart(args);
    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"-o", "answer.txt"});
    // The first run's output is already in memory, so this run may overwrite the same capture
    // file.
    const Outcome written = RunPlenoroChart(toFile);
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFileBytes("answer.txt"), toStdout.out);
}
