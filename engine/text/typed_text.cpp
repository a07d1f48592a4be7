/*
 * Decodes UTF-8 one character at a time and builds the trimming, the escaping for messages and the
 * lookup of names on it. A malformed byte comes back from CharacterAt as an invalid character of
 * size 1, so a loop that advances by the size moves on and stays inside the text. The index passed
 * in must be below the text's size, since the lead byte is read unchecked. Trimmed results are
 * views into the caller's text and must not outlive it.
 */
#include "typed_text.h"

#include <vector>

#include <algorithm>

// ---- UTF-8 text


Character CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t size = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // Continuation bytes (80 to BF) and C0, C1 and F5 to FF start no character and fall to the
    // last branch. The mask keeps the lead's payload bits: for C2 A0, 0xC2 gives 2, then (2 << 6)
    // | 0x20 is 0xA0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (at + size > text.size()) return {lead, 1, false};
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return {lead, 1, false};
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 decodes to 0x110000, past
    // the last code point.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {lead, 1, false};
    }
    return {value, size, true};
}

// A space as a user means one: the ASCII white space that the number reading skips, the
// no-break spaces (U+00A0, U+202F, which some keyboards and word processors put between a number
// and its unit) and the other spaces of Unicode.
bool IsSpaceCharacter(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

namespace {

// Characters that would not show as themselves in a message: controls, spaces other than ' ',
// invisible and bidirectional formatting characters (which may reorder the message's text).
bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x180E ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF ||
           (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty()) {
        const Character c = CharacterAt(text, 0);
        if (!c.valid || !IsSpaceCharacter(c.codePoint)) break;
        text.remove_prefix(c.size);
    }
    while (!text.empty()) {
        // The last character starts at the last byte that is not a continuation byte.
        std::size_t start = text.size() - 1;
        // Steps back three bytes at most, as a character has no more than four.
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u) {
            --start;
        }
        const Character c = CharacterAt(text, start);
        // The size check stops at a stray continuation byte: in C2 A0 80 the character found ends
        // one byte early, and removing its size would cut the wrong bytes.
        if (!c.valid || start + c.size != text.size() || !IsSpaceCharacter(c.codePoint)) break;
        text.remove_suffix(c.size);
    }
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimmedOptionText(std::string_view text) { return Trimmed(text); }

std::string QuotedOptionText(std::string_view text) { return "'" + EscapedText(text) + "'"; }

std::string EscapedText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text, at);
        if (!c.valid) {
            // An invalid character carries its raw byte as code point, so two hex digits suffice.
            shown += "\\x";
            shown += HEX[c.codePoint >> 4];
            shown += HEX[c.codePoint & 0xF];
        } else if (IsInvisible(c.codePoint)) {
            const int digits = c.codePoint > 0xFFFF ? 8 : 4;
            shown += digits == 8 ? "\\U" : "\\u";
            for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
                shown += HEX[(c.codePoint >> shift) & 0xF];
            }
        } else {
            shown.append(text.substr(at, c.size));
        }
        at += c.size;
    }
    return shown;
}

int IndexOfName(std::string_view typed, std::initializer_list<std::string_view> names) {
    // The vector selects the other overload; passing the list itself would recurse without end.
    return IndexOfName(typed, std::vector<std::string_view>(names));
}

int IndexOfName(std::string_view typed, const std::vector<std::string_view>& names) {
    int index = 0;
    for (const std::string_view name : names) {
        // With duplicate names the first index wins.
        if (EqualIgnoringCase(Trimmed(typed), name)) return index;
        ++index;
    }
    return -1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes are checked first because std::equal does not check the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}
