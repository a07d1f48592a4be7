/*
 * Lays out help text by words, tracking the column reached so that an option's description can
 * start beside its names and wrap beneath itself.
 */
#include "help_text.h"

void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Repeated spaces give empty words; skipping them leaves one space between words.
        if (word.empty()) continue;
        // The 1 is the joining space. A word too long for any line still goes out whole.
        if (!lineStart && column + 1 + word.size() > HELP_WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    out += '\n';
}

void AppendOption(std::string& out, std::string_view names, std::string_view description) {
    out += "  ";
    out += names;
    std::size_t column = 2 + names.size();
    // Keeps two spaces after the names: 21 characters end at column 23 and fit, 22 do not.
    if (column + 2 > HELP_OPTION_COLUMN) {  // too long for the column: the text goes below
        out += '\n';
        column = 0;
    }
    out.append(HELP_OPTION_COLUMN - column, ' ');
    AppendWrapped(out, description, HELP_OPTION_COLUMN, HELP_OPTION_COLUMN);
}
