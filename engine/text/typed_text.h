// Text as a user types it into an option (the command line's arguments, the web page's
// fields), in UTF-8: its characters, the spaces around it (Unicode's too), how a message shows
// it, and names read in any case. Every option reader trims, compares and quotes here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One character of UTF-8 text: its code point and length in bytes; a byte that does not start
// a well-formed character (overlong, a surrogate, beyond U+10FFFF, cut short) is one of its own.
struct Character {
    char32_t codePoint;
    std::size_t size;
    bool valid;
};
Character CharacterAt(std::string_view text, std::size_t at);

// A space as a user means one: ASCII's white space, the no-break spaces and Unicode's others.
bool IsSpaceCharacter(char32_t c);

// The text with every character that would not show as itself in a message escaped: control
// characters, invisible and bidirectional formatting characters and spaces other than ' '
// (e.g. "\u00a0" for a no-break space, "\u202e" for a right-to-left override), and bytes that
// are not UTF-8 ("\xff").
std::string EscapedText(std::string_view text);

// A typed text without the spaces around it (a no-break space and Unicode's other spaces are
// spaces too): the option readers of every command trim alike.
std::string_view TrimmedOptionText(std::string_view text);
// A text as every message quotes it (a typed value, an argument, a file name): escaped as
// EscapedText shows it, between single quotes ("'a4\u00a0'").
std::string QuotedOptionText(std::string_view text);

// Whether two texts are the same but for the case of ASCII letters ("Metres" and "metres"): how
// names typed for units, formats, sensors and series are read.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The index of the typed name among `names`, trimmed and in any case, or -1: how every option
// reader reads a name (units, formats, series).
int IndexOfName(std::string_view typed, std::initializer_list<std::string_view> names);
int IndexOfName(std::string_view typed, const std::vector<std::string_view>& names);
