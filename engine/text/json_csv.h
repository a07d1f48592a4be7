// Numbers and texts as the answers write them in JSON and CSV: each number the shortest text
// that reads back as the engine's double (AppendShortest), so a reader gets the very value the
// engine computed. Every JSON and CSV writer of the answers appends through these.
#pragma once

#include <string>
#include <string_view>

// A JSON number: the shortest text of the double; null for an infinity or a NaN (JSON has no
// text for them: a distance at infinity, or a figure the answer does not have).
void AppendJsonNumber(std::string& out, double value);
// A JSON string: in double quotes, '"' and '\' escaped, control characters as \u00XX; UTF-8
// passes as it is.
void AppendJsonString(std::string& out, std::string_view value);
// A key of a JSON object at the start of its line: `indent`, the key in double quotes, ": ".
void AppendJsonKey(std::string& out, std::string_view indent, std::string_view key);

// The lines of a JSON object, one member each: `indent`, the key, the value, a comma and the
// line end. The object's last line drops its comma (DropLastJsonComma).
void AppendJsonNumberLine(std::string& out, std::string_view indent, std::string_view key,
                          double value);
void AppendJsonStringLine(std::string& out, std::string_view indent, std::string_view key,
                          std::string_view value);
void AppendJsonTruthLine(std::string& out, std::string_view indent, std::string_view key,
                         bool value);
void AppendJsonNullLine(std::string& out, std::string_view indent, std::string_view key);
// Drops the comma that ends the last line appended above: an object's last member has none.
void DropLastJsonComma(std::string& out);

// A CSV number: the shortest text of the double, "inf" for infinity.
void AppendCsvNumber(std::string& out, double value);
