// The pieces every --help text of plenoro-chart is made of, at most HELP_WIDTH columns wide:
// help2man makes the manual page of them. The same pieces as command_line.h's help texts, under
// the names the focus and stack subcommands use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "command_line.h"

inline constexpr std::size_t HELP_OPTION_COLUMN = 25;

// Appends the words of `text`, wrapped at HELP_WIDTH, the lines after the first indented by
// `indent`; the first line goes on from `column`, where the text already there ends.
inline void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                          std::size_t indent) {
    AppendHelpWrapped(out, text, column, indent);
}

// An option's line: its names, then its description from HELP_OPTION_COLUMN on.
inline void AppendOption(std::string& out, std::string_view names, std::string_view description) {
    AppendHelpOption(out, names, description);
}
