// plenoro-chart's texts for people: its messages on standard error and its help on standard
// output. On Windows a text for a console goes to it as UTF-16 (WriteConsoleW), so that a file
// name in any script reads right whatever the console's code page; to a pipe or a file it goes
// as UTF-8 bytes, as everywhere else.
#pragma once

#include <string_view>

inline constexpr const char PROGRAM_NAME[] = "plenoro-chart";

// Writes the UTF-8 text as it is.
void WriteToStandardError(std::string_view text);
void WriteToStandardOutput(std::string_view text);

// "plenoro-chart: MESSAGE" and a line end, on standard error.
void ReportMessage(std::string_view message);
