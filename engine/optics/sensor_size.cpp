/*
 * Turns a typed width and height into a checked size in millimetres, and pairs sizes with names as
 * formats. ReadSensorSize trims the text, splits it at its one separator, has ReadSide check both
 * halves and puts the longer side first. The first failure ends the reading with a message and
 * leaves the size empty. The SensorFormatOf overloads and the diagonal take their sizes as given
 * and do not repeat the range check.
 */
#include "sensor_size.h"

#include <cmath>
#include <utility>

#include "text_to_double.h"
#include "typed_numbers.h"
#include "typed_text.h"

namespace {

constexpr std::string_view TIMES_SIGN = "\xC3\x97";  // U+00D7 in UTF-8

// Where the separator between the two sides starts, and its length; npos when there is none.
std::pair<std::size_t, std::size_t> FindSeparator(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == 'x' || text[at] == 'X') return {at, 1};
        // The sign is two bytes long, which is why its length is returned with its place. compare
        // cuts its count to the bytes left, so a first byte alone at the end is unequal and
        // nothing past the end is read.
        if (text.compare(at, TIMES_SIGN.size(), TIMES_SIGN) == 0) return {at, TIMES_SIGN.size()};
    }
    return {std::string_view::npos, 0};
}

// One side, or the reason it is not one (the side quoted as typed).
std::optional<double> ReadSide(std::string_view typed, std::string& problem) {
    const std::string_view side = TrimmedOptionText(typed);
    const std::optional<double> value = ReadStrictNumber(DecimalCommaAsPoint(side), &problem);
    if (!value) return std::nullopt;
    // NaN would also fail the next test and be called not above zero, so it is picked out first
    // for a message of its own.
    if (std::isnan(*value)) {
        problem = QuotedOptionText(side) + " is not a number";
        return std::nullopt;
    }
    if (!(*value > 0)) {
        problem = QuotedOptionText(side) + " is not above zero";
        return std::nullopt;
    }
    if (!(*value >= SENSOR_SIDE_MIN_MM && *value <= SENSOR_SIDE_MAX_MM)) {
        problem = QuotedOptionText(side) + " is outside " + SENSOR_SIDE_RANGE_TEXT;
        return std::nullopt;
    }
    return value;
}

}  // namespace

SensorSizeReading ReadSensorSize(std::string_view text) {
    SensorSizeReading reading;
    const std::string_view typed = TrimmedOptionText(text);
    const std::string refused = QuotedOptionText(typed) + " is not a sensor size: ";
    const auto [at, length] = FindSeparator(typed, 0);
    // One separator, exactly, between two sides: "0x10" is a side of 0 and one of 10 here,
    // never hexadecimal.
    if (at == std::string_view::npos ||
        FindSeparator(typed, at + length).first != std::string_view::npos ||
        TrimmedOptionText(typed.substr(0, at)).empty() ||
        TrimmedOptionText(typed.substr(at + length)).empty()) {
        reading.problem = refused + "give the width and height in millimetres parted by an x "
                                    "(23.5x15.6)";
        return reading;
    }
    std::string problem;
    const std::optional<double> first = ReadSide(typed.substr(0, at), problem);
    if (!first) {
        reading.problem = refused + problem;
        return reading;
    }
    const std::optional<double> second = ReadSide(typed.substr(at + length), problem);
    if (!second) {
        reading.problem = refused + problem;
        return reading;
    }
    // Typed as "15.6x23.5", the first side is the smaller, so the two are swapped and the width is
    // 23.5. Equal sides stay as typed.
    reading.size = *first >= *second ? SensorSize{*first, *second} : SensorSize{*second, *first};
    return reading;
}

SensorFormat SensorFormatOf(const SensorPreset& preset) {
    return {std::string(preset.name), {preset.widthMm, preset.heightMm},
            TextToDouble(preset.circleOfConfusionText)};
}

SensorFormat SensorFormatOf(std::string_view typed, SensorSize size) {
    return {std::string(TrimmedOptionText(typed)), size, 0};
}

double SensorDiagonalMm(SensorSize size) {
    return std::sqrt(size.widthMm * size.widthMm + size.heightMm * size.heightMm);
}
