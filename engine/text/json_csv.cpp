/*
 * Builds JSON and CSV text by appending to the caller's string. The line functions chain key,
 * value and line ending, each leaving a comma that DropLastJsonComma takes back after the last
 * member.
 */
#include "json_csv.h"

#include <cmath>

#include "line_end.h"
#include "number_text.h"

namespace {

void EndJsonLine(std::string& out) {
    out += ',';
    out += LINE_END;
}

}  // namespace

void AppendJsonNumber(std::string& out, double value) {
    if (std::isfinite(value)) {
        AppendShortest(out, value);
    } else {
        out += "null";
    }
}

void AppendJsonString(std::string& out, std::string_view value) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : value) {
        // Unsigned, because a UTF-8 byte in a signed char would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendJsonKey(std::string& out, std::string_view indent, std::string_view key) {
    out += indent;
    out += '"';
    // The key is not escaped, so it must hold no quotes, backslashes or control characters.
    out += key;
    out += "\": ";
}

void AppendJsonNumberLine(std::string& out, std::string_view indent, std::string_view key,
                          double value) {
    AppendJsonKey(out, indent, key);
    AppendJsonNumber(out, value);
    EndJsonLine(out);
}

void AppendJsonStringLine(std::string& out, std::string_view indent, std::string_view key,
                          std::string_view value) {
    AppendJsonKey(out, indent, key);
    AppendJsonString(out, value);
    EndJsonLine(out);
}

void AppendJsonTruthLine(std::string& out, std::string_view indent, std::string_view key,
                         bool value) {
    AppendJsonKey(out, indent, key);
    out += value ? "true" : "false";
    EndJsonLine(out);
}

void AppendJsonNullLine(std::string& out, std::string_view indent, std::string_view key) {
    AppendJsonKey(out, indent, key);
    out += "null";
    EndJsonLine(out);
}

// The text must end in a comma and LINE_END. With `"a": 1,` and CR LF the size is 9, and 9 - 2 - 1
// = 6 is the comma's index.
void DropLastJsonComma(std::string& out) { out.erase(out.size() - LINE_END.size() - 1, 1); }

void AppendCsvNumber(std::string& out, double value) { AppendShortest(out, value); }
