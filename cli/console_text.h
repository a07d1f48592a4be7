// plenoro-chart's texts for people: its messages on standard error and its help on standard
// output. On Windows a text for a console goes to it as UTF-16 (WriteConsoleW), so that a file
// name in any script reads right whatever the console's code page; to a pipe or a file it goes
// as UTF-8 bytes, as everywhere else.
#pragma once

#include <cstdio>
#include <string_view>

inline constexpr const char PROGRAM_NAME[] = "plenoro-chart";

// Writes the UTF-8 text as it is.
void WriteToStandardError(std::string_view text);
void WriteToStandardOutput(std::string_view text);

// "plenoro-chart: MESSAGE" and a line end, on standard error.
void ReportMessage(std::string_view message);

// The stream that stands for standard output: stdout, or the one a RedirectedConsole names.
std::FILE* StandardOutputStream();

// While one lives, what would go to standard output and standard error goes to the streams it
// names instead, as plain bytes (plenoro-chart run inside another program: RunPlenoroChart).
class RedirectedConsole {
public:
    RedirectedConsole(std::FILE* output, std::FILE* error);
    ~RedirectedConsole();
    RedirectedConsole(const RedirectedConsole&) = delete;
    RedirectedConsole& operator=(const RedirectedConsole&) = delete;

private:
    std::FILE* previousOutput_;
    std::FILE* previousError_;
};
