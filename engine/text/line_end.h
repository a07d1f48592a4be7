// The line end of every text the engine writes: the chart file, and the answers in text, JSON
// and CSV. CR LF on every system, so a file written anywhere reads the same in Notepad.
#pragma once

#include <string_view>

inline constexpr std::string_view LINE_END = "\r\n";
