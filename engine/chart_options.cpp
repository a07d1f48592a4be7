#include "chart_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart_request_validation.h"
#include "number_text.h"
#include "option_table.h"
#include "scene.h"
#include "sensor_presets.h"
#include "tables.h"
#include "text_to_double.h"
#include "value_lists.h"

namespace {

constexpr std::string_view DEFAULT_FOCAL_LENGTH = "50";
constexpr std::string_view DEFAULT_CIRCLE_OF_CONFUSION = "0.02";
constexpr std::string_view LENGTH_UNIT = "mm";
constexpr std::string_view RANGE_SEPARATOR = "..";
constexpr std::string_view F_NUMBER_PREFIX = "f/";

// ---- UTF-8 text

// One character of UTF-8 text: its code point and length in bytes; a byte that does not start
// a well-formed character (overlong, a surrogate, beyond U+10FFFF, cut short) is one of its own.
struct Character {
    char32_t codePoint;
    std::size_t size;
    bool valid;
};

Character CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t size = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    if (at + size > text.size()) return {lead, 1, false};
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return {lead, 1, false};
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {lead, 1, false};
    }
    return {value, size, true};
}

// A space as a user means one: the ASCII white space that the number reading skips, the
// no-break spaces (U+00A0, U+202F, which some keyboards and word processors put between a number
// and its unit) and the other spaces of Unicode.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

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
        if (!c.valid || !IsSpace(c.codePoint)) break;
        text.remove_prefix(c.size);
    }
    while (!text.empty()) {
        // The last character starts at the last byte that is not a continuation byte.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u) {
            --start;
        }
        const Character c = CharacterAt(text, start);
        if (!c.valid || start + c.size != text.size() || !IsSpace(c.codePoint)) break;
        text.remove_suffix(c.size);
    }
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAscii);
    return lowered;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A text as a message quotes it: escaped, between single quotes.
std::string Quoted(std::string_view text) { return "'" + EscapedText(text) + "'"; }

// ---- Numbers

// The number part of a trimmed text: without a trailing "mm" (in any case) and the spaces before.
std::string_view WithoutUnit(std::string_view text) {
    if (text.size() > LENGTH_UNIT.size() &&
        EqualIgnoringCase(text.substr(text.size() - LENGTH_UNIT.size()), LENGTH_UNIT)) {
        return Trimmed(text.substr(0, text.size() - LENGTH_UNIT.size()));
    }
    return text;
}

// "0x..." after an optional sign: C's reading takes it as hexadecimal, a user means no such thing.
bool IsHexadecimal(std::string_view number) {
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
    return number.size() >= 2 && number[0] == '0' && LowerAscii(number[1]) == 'x';
}

// The value of a number part that the reading takes whole, hexadecimal included.
std::optional<double> WholeReading(std::string_view number) {
    std::size_t used = 0;
    const double value = TextToDouble(number, used);
    if (used == 0 || used != number.size()) return std::nullopt;
    return value;
}

// The number of a text that is a decimal one as a whole (after trimming and dropping the unit).
std::optional<double> WholeNumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    if (IsHexadecimal(number)) return std::nullopt;
    return WholeReading(number);
}

// The text with every character `from` in it replaced, or with it removed where `to` is 0.
std::string Replaced(std::string_view text, char from, char to) {
    std::string result;
    for (const char c : text) {
        if (c != from) {
            result += c;
        } else if (to != '\0') {
            result += to;
        }
    }
    return result;
}

// Digits in groups ("1_000", "1'000", "1 000"; with commas only as thousands: "1,000,000").
bool HasDigitGroups(std::string_view text, char separator) {
    bool found = false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != separator || !IsDigit(text[i - 1]) || !IsDigit(text[i + 1])) continue;
        if (separator == ',') {
            std::size_t digits = 0;
            while (i + 1 + digits < text.size() && IsDigit(text[i + 1 + digits])) ++digits;
            if (digits != 3) return false;
        }
        found = true;
    }
    return found;
}

// Why a text that is not a decimal number as a whole is not, as the likely fix where there is
// one; empty where there is none to offer.
std::string WhyNotANumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    if (number.empty()) return {};

    if (IsHexadecimal(number)) {
        const std::optional<double> value = WholeReading(number);
        if (value && std::isfinite(*value)) {
            return "write it in decimal digits (" + FormatGeneral(*value) + ")";
        }
        return "write it in decimal digits";
    }
    // A decimal comma, as many regional settings write it.
    if (std::count(number.begin(), number.end(), ',') == 1) {
        const std::string withPoint = Replaced(number, ',', '.');
        if (WholeNumber(withPoint)) {
            return "write the decimal point as '.' (" + EscapedText(Trimmed(withPoint)) + ")";
        }
    }
    for (const char separator : {'_', '\'', ' ', ','}) {
        if (!HasDigitGroups(number, separator)) continue;
        const std::string joined = Replaced(number, separator, '\0');
        // Trimmed: a line break left between the digits and the rest is no part of the fix.
        if (WholeNumber(joined)) {
            return "write the digits without separators (" + EscapedText(Trimmed(joined)) + ")";
        }
    }
    // What the reading took, and what is left over (with any unit, as typed).
    const std::string_view whole = Trimmed(text);
    std::size_t used = 0;
    TextToDouble(whole, used);
    if (used == 0) return {};
    const std::string_view rest = whole.substr(used);
    std::string why = Quoted(whole.substr(0, used)) + " is followed by " + Quoted(rest);
    const std::string_view restWord = Trimmed(rest);
    if (!restWord.empty() && IsLetter(restWord.front())) {
        why += " (lengths are in mm: only 'mm' may follow the number)";
    }
    return why;
}

std::string NotANumberMessage(std::string_view text, const std::string& why) {
    return Quoted(text) + " is not a number" + (why.empty() ? "" : ": " + why);
}

// One of the two lengths with its range, as the messages name them.
struct Length {
    ChartOption option;
    const char* name;     // "focal length"
    double min;
    double max;
    const char* minText;  // "1 mm"
    const char* maxText;  // "10000 mm"
    const char* below;    // what a value below the range would be
    const char* above;    // what a value above it would be
    const char* range;    // "1 to 10000 mm"
    const char* examples;
};

const Length FOCAL_LENGTH = {ChartOption::FocalLength, "focal length", FOCAL_LENGTH_MIN_MM,
                             FOCAL_LENGTH_MAX_MM, "1 mm", "10000 mm", "shorter than any lens",
                             "longer than any lens", FOCAL_LENGTH_RANGE_TEXT, "24 35 50"};
const Length CIRCLE_OF_CONFUSION = {
    ChartOption::CircleOfConfusion, "circle of confusion", COC_MIN_MM, COC_MAX_MM, "0.0005 mm",
    "1 mm", "smaller than any camera's circle of confusion",
    "far larger than any camera's circle of confusion", COC_RANGE_TEXT, "0.005 0.02 0.03"};

// The length a text gives, or why it gives none.
std::optional<double> ReadLength(const Length& length, std::string_view text, std::string& problem) {
    const std::string shown = Quoted(text);
    const std::string examples = std::string(" (") + length.examples + ")";
    if (Trimmed(text).empty()) {
        problem = shown + " is not a " + length.name + ": use a number from " + length.range +
                  examples;
        return std::nullopt;
    }
    const std::optional<double> value = WholeNumber(text);
    if (!value) {
        std::string why = WhyNotANumber(text);
        if (why.empty()) why = std::string("use a ") + length.name + " from " + length.range + examples;
        problem = NotANumberMessage(text, why);
        return std::nullopt;
    }
    if (!(*value > 0)) {  // NaN too
        problem = shown + " is not a " + length.name + ": use a number above 0 mm" + examples;
    } else if (*value < length.min) {
        problem = shown + " is below " + length.minText + ", " + length.below + ": use " +
                  length.range + examples;
    } else if (*value > length.max) {  // infinity too
        problem = shown + " is above " + length.maxText + ", " + length.above + ": use " +
                  length.range + examples;
    } else {
        return value;
    }
    return std::nullopt;
}

// ---- Lists of labels

// One of the two fixed lists as the range options see it.
struct ListOfLabels {
    const char* entries;  // names the entries in messages: "distances"
    const char* entry;    // one of them: "distance"
    int count;
    std::string (*label)(int index);
    std::string_view optionalPrefix;  // a label may be given without it ("4" for "f/4")
    int defaultFirst;
    int defaultLast;
};

const ListOfLabels DISTANCE_LIST = {"distances", "distance", DistanceTable::COUNT,
                                    &DistanceTable::Label, {},
                                    DistanceTable::DEFAULT_FIRST_INDEX,
                                    DistanceTable::DEFAULT_LAST_INDEX};
const ListOfLabels F_NUMBER_LIST = {"f-numbers (with or without f/)", "f-number",
                                    FStopTable::COUNT, &FStopTable::Label, F_NUMBER_PREFIX,
                                    FStopTable::DEFAULT_FIRST_INDEX,
                                    FStopTable::DEFAULT_LAST_INDEX};

std::string HalfStopLabel(int index) { return FNumberMarks::Label(StopSeries::Half, index); }
std::string ThirdStopLabel(int index) { return FNumberMarks::Label(StopSeries::Third, index); }

const ListOfLabels HALF_STOP_LIST = {"half stops (with or without f/)", "f-number",
                                     FNumberMarks::Count(StopSeries::Half), &HalfStopLabel,
                                     F_NUMBER_PREFIX,
                                     FNumberMarks::DefaultFirstIndex(StopSeries::Half),
                                     FNumberMarks::DefaultLastIndex(StopSeries::Half)};
const ListOfLabels THIRD_STOP_LIST = {"third stops (with or without f/)", "f-number",
                                      FNumberMarks::Count(StopSeries::Third), &ThirdStopLabel,
                                      F_NUMBER_PREFIX,
                                      FNumberMarks::DefaultFirstIndex(StopSeries::Third),
                                      FNumberMarks::DefaultLastIndex(StopSeries::Third)};

const ListOfLabels& StopList(StopSeries series) {
    return series == StopSeries::Half    ? HALF_STOP_LIST
           : series == StopSeries::Third ? THIRD_STOP_LIST
                                         : F_NUMBER_LIST;
}

std::string AllLabels(const ListOfLabels& list) {
    std::string labels;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0) labels += ' ';
        labels += list.label(i);
    }
    return labels;
}

// The labels are lower case ("f/2.8"); what is typed is read regardless of case.
std::optional<int> IndexOfLabel(const ListOfLabels& list, std::string_view text) {
    const std::string typed = Lowered(text);
    const std::string_view prefix = list.optionalPrefix;
    for (int i = 0; i < list.count; ++i) {
        const std::string label = list.label(i);
        const std::string_view labelText(label);
        if (typed == labelText) return i;
        if (!prefix.empty() && labelText.substr(0, prefix.size()) == prefix &&
            typed == labelText.substr(prefix.size())) {
            return i;
        }
    }
    return std::nullopt;
}

struct IndexRange {
    int first;
    int last;
};

std::string RangeText(const ListOfLabels& list, int first, int last) {
    return list.label(first) + std::string(RANGE_SEPARATOR) + list.label(last);
}

// Reads FIRST..LAST, two labels of the list with the first not beyond the last, each trimmed;
// empty: the default range. On failure, `problem` says why.
std::optional<IndexRange> ReadRange(const ListOfLabels& list, std::string_view typed,
                                    std::string& problem) {
    if (typed.empty()) return IndexRange{list.defaultFirst, list.defaultLast};
    const std::string_view text = Trimmed(typed);
    const std::size_t separator = text.find(RANGE_SEPARATOR);
    if (separator == std::string_view::npos) {
        problem = Quoted(typed) + " is not FIRST..LAST, two of the " + list.entries + ": " +
                  AllLabels(list);
        return std::nullopt;
    }
    const std::string_view ends[2] = {Trimmed(text.substr(0, separator)),
                                      Trimmed(text.substr(separator + RANGE_SEPARATOR.size()))};
    int indices[2] = {0, 0};
    for (int end = 0; end < 2; ++end) {
        if (ends[end].empty()) {
            problem = Quoted(typed) + " lacks its " + (end == 0 ? "first " : "last ") +
                      list.entry + ": write FIRST..LAST (" +
                      RangeText(list, list.defaultFirst, list.defaultLast) + ")";
            return std::nullopt;
        }
        const std::optional<int> index = IndexOfLabel(list, ends[end]);
        if (!index) {
            problem = Quoted(ends[end]) + " is not one of the " + list.entries + ": " +
                      AllLabels(list);
            return std::nullopt;
        }
        indices[end] = *index;
    }
    if (indices[0] > indices[1]) {
        const std::string first = list.label(indices[0]);
        const std::string last = list.label(indices[1]);
        problem = "the first " + std::string(list.entry) + " " + first +
                  " comes after the last " + last + ": FIRST comes before LAST (" +
                  RangeText(list, indices[1], indices[0]) + ")";
        return std::nullopt;
    }
    return IndexRange{indices[0], indices[1]};
}

// ---- Names

const SensorPreset* FindSensorIgnoringCase(std::string_view name) {
    for (int i = 0; i < SensorPresetCount(); ++i) {
        if (EqualIgnoringCase(SensorPresets()[i].name, name)) return &SensorPresets()[i];
    }
    return nullptr;
}

std::string SensorNames(bool digitalOnly) {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        if (digitalOnly && !HasPixels(preset)) continue;
        if (!names.empty()) names += ", ";
        names += preset.name;
    }
    return names;
}

// ---- A circle of confusion from the sensor's pixels

using Problems = std::vector<ChartOptionProblem>;

void Refuse(Problems& problems, ChartOption option, std::string message) {
    problems.push_back({option, std::move(message), false, {}});
}

// The circle of confusion of two pixel pitches: from a digital sensor's size and its
// megapixels, or from a pixel pitch typed in micrometres. `preset` is the sensor named, when one
// is (an unknown name is refused by the caller).
std::optional<double> ReadPixelCircleOfConfusion(const ChartOptionTexts& texts,
                                                 const SensorPreset* preset, Problems& problems) {
    const bool byMegapixels = !texts.megapixels.empty();
    const ChartOption option = byMegapixels ? ChartOption::Megapixels : ChartOption::PixelPitch;
    const std::string& typed = byMegapixels ? texts.megapixels : texts.pixelPitch;
    if (byMegapixels && !texts.pixelPitch.empty()) {
        Refuse(problems, ChartOption::PixelPitch,
               "megapixels and a pixel pitch were both given: give one of them");
        return std::nullopt;
    }
    if (!texts.circleOfConfusion.empty()) {
        Refuse(problems, option,
               std::string(byMegapixels ? "megapixels" : "a pixel pitch") +
                   " and a circle of confusion were both given: give one of them");
        return std::nullopt;
    }

    std::string problem;
    double pitchMm = 0;
    if (byMegapixels) {
        const std::optional<double> megapixels =
            ReadPositiveNumber(texts.megapixels, "megapixels are", problem);
        if (!megapixels) Refuse(problems, option, problem);
        if (texts.sensor.empty()) {
            Refuse(problems, option,
                   "megapixels need the sensor they are on, for its size: one of " +
                       SensorNames(true));
            return std::nullopt;
        }
        if (preset == nullptr) return std::nullopt;
        if (!HasPixels(*preset)) {
            Refuse(problems, ChartOption::Sensor,
                   Quoted(preset->name) + " is film, which has no pixels: give a circle of "
                                          "confusion, or megapixels with a digital sensor (" +
                       SensorNames(true) + ")");
            return std::nullopt;
        }
        if (!megapixels) return std::nullopt;
        pitchMm = PixelPitchMm(preset->widthMm, preset->heightMm, *megapixels);
    } else {
        if (!texts.sensor.empty()) {
            Refuse(problems, ChartOption::PixelPitch,
                   "a pixel pitch and a sensor were both given: give one of them (or the "
                   "sensor with its megapixels)");
            return std::nullopt;
        }
        const std::optional<double> pitchUm =
            ReadPositiveNumber(texts.pixelPitch, "the pixel pitch is in micrometres", problem);
        if (!pitchUm) {
            Refuse(problems, option, problem);
            return std::nullopt;
        }
        pitchMm = MicrometresToMillimetres(*pitchUm);
    }

    const double circleOfConfusionMm = PixelCircleOfConfusionMm(pitchMm);
    if (!std::isfinite(circleOfConfusionMm)) {  // the typed text, never a computed "inf"
        Refuse(problems, option,
               Quoted(typed) + " makes two pixel pitches too large for a circle of confusion (" +
                   COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    if (!(circleOfConfusionMm >= COC_MIN_MM && circleOfConfusionMm <= COC_MAX_MM)) {
        Refuse(problems, option,
               "the circle of confusion of two pixel pitches, " +
                   FormatGeneral(circleOfConfusionMm) + " mm, is outside the circle of confusion's "
                   "range (" + COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    if (circleOfConfusionMm > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
        problems.push_back({option,
                            "two pixel pitches make " + FormatGeneral(circleOfConfusionMm) +
                                " mm, above " + COC_CONFIRM_TEXT + ", which is larger than any "
                                "camera's circle of confusion",
                            true, EscapedText(Trimmed(typed))});
        return std::nullopt;
    }
    return circleOfConfusionMm;
}

// ---- Lens lists

bool IsUnitAlone(std::string_view word) { return EqualIgnoringCase(word, LENGTH_UNIT); }

// Adds the lenses of one text to `lenses`: words apart by spaces, ';' or a comma that is not
// between two digits; a word with several commas between digits is a list ("24,35,50"); a lone
// "mm" joins the lens before it.
void AppendLenses(std::string_view text, std::vector<std::string>& lenses) {
    std::vector<std::string> words(1);
    for (std::size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text, at);
        const bool commaInNumber = c.codePoint == ',' && at > 0 && IsDigit(text[at - 1]) &&
                                   at + 1 < text.size() && IsDigit(text[at + 1]);
        if (c.valid && (IsSpace(c.codePoint) || c.codePoint == ';' ||
                        (c.codePoint == ',' && !commaInNumber))) {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().append(text.substr(at, c.size));
        }
        at += c.size;
    }
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (IsUnitAlone(word) && !lenses.empty()) {
            lenses.back() += ' ' + word;
        } else if (std::count(word.begin(), word.end(), ',') >= 2) {
            std::size_t start = 0;
            for (std::size_t comma; (comma = word.find(',', start)) != std::string::npos;
                 start = comma + 1) {
                lenses.push_back(word.substr(start, comma - start));
            }
            lenses.push_back(word.substr(start));
        } else {
            lenses.push_back(word);
        }
    }
}

}  // namespace

std::string_view TrimmedOptionText(std::string_view text) { return Trimmed(text); }

std::string QuotedOptionText(std::string_view text) { return Quoted(text); }

std::string EscapedText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text, at);
        if (!c.valid) {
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

std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem) {
    const std::optional<double> value = WholeNumber(text);
    if (!value && problem != nullptr) *problem = NotANumberMessage(text, WhyNotANumber(text));
    return value;
}

std::vector<std::string> SplitLensList(std::string_view text) {
    std::vector<std::string> lenses;
    AppendLenses(text, lenses);
    return lenses;
}

std::vector<std::string> LensesOfArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> lenses;
    for (const std::string& argument : arguments) {
        const std::size_t before = lenses.size();
        const bool joinsLensBefore = IsUnitAlone(Trimmed(argument)) && !lenses.empty();
        AppendLenses(argument, lenses);
        if (lenses.size() == before && !joinsLensBefore) lenses.push_back(argument);  // blank
    }
    return lenses;
}

ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts) {
    ChartOptionsResult result;
    std::vector<ChartOptionProblem>& problems = result.problems;
    const auto refuse = [&problems](ChartOption option, std::string message) {
        problems.push_back({option, std::move(message), false, {}});
    };

    std::vector<std::string_view> focalLengthTexts(texts.focalLengths.begin(),
                                                   texts.focalLengths.end());
    if (focalLengthTexts.empty()) focalLengthTexts.push_back(DEFAULT_FOCAL_LENGTH);
    std::vector<double> focalLengths;
    for (const std::string_view text : focalLengthTexts) {
        std::string problem;
        if (const std::optional<double> value = ReadLength(FOCAL_LENGTH, text, problem)) {
            focalLengths.push_back(*value);
        } else {
            refuse(ChartOption::FocalLength, problem);
        }
    }

    // The circle of confusion: from the sensor's pixels, typed, a sensor's, or the default. A
    // sensor named with a pixel pitch is refused as such, whatever its name.
    const bool fromPixels = !texts.megapixels.empty() || !texts.pixelPitch.empty();
    const bool byPitch = fromPixels && texts.megapixels.empty();
    const SensorPreset* preset = nullptr;
    bool circleOfConfusionGiven = true;
    if (!texts.sensor.empty() && !byPitch) {
        preset = FindSensorIgnoringCase(Trimmed(texts.sensor));
        if (preset == nullptr) {
            refuse(ChartOption::Sensor,
                   Quoted(texts.sensor) + " is not one of the sensors: " + SensorNames(false));
            circleOfConfusionGiven = false;
        }
    }
    double circleOfConfusion = 0.0;
    if (fromPixels) {
        const std::optional<double> value = ReadPixelCircleOfConfusion(texts, preset, problems);
        if (value) circleOfConfusion = *value;
    } else if (circleOfConfusionGiven) {
        std::string_view circleOfConfusionText = DEFAULT_CIRCLE_OF_CONFUSION;
        ChartOption circleOfConfusionOption = ChartOption::CircleOfConfusion;
        if (!texts.circleOfConfusion.empty()) circleOfConfusionText = texts.circleOfConfusion;
        if (preset != nullptr && !texts.circleOfConfusion.empty()) {
            refuse(ChartOption::Sensor, "a sensor and a circle of confusion were both given: "
                                        "give one of them");
            circleOfConfusionGiven = false;
        } else if (preset != nullptr) {
            circleOfConfusionText = preset->circleOfConfusionText;
            circleOfConfusionOption = ChartOption::Sensor;
        }
        std::string problem;
        std::optional<double> value;
        if (circleOfConfusionGiven) {
            value = ReadLength(CIRCLE_OF_CONFUSION, circleOfConfusionText, problem);
            if (!value) refuse(ChartOption::CircleOfConfusion, problem);
        }
        if (value) {
            circleOfConfusion = *value;
            if (circleOfConfusion > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
                problems.push_back({circleOfConfusionOption,
                                    std::string("above ") + COC_CONFIRM_TEXT +
                                        ", which is larger than any camera's circle of confusion",
                                    true, EscapedText(Trimmed(circleOfConfusionText))});
            }
        }
    }

    std::string problem;
    // The distances' words are one range, or typed distances.
    const bool distanceRangeWord =
        texts.distanceValues.size() == 1 && IsRangeText(texts.distanceValues.front());
    const std::string& distanceRange =
        distanceRangeWord ? texts.distanceValues.front() : texts.distances;
    std::vector<std::string> typedProblems;
    std::vector<ChartAxisValue> typedDistances;
    if (!distanceRangeWord) typedDistances = ReadTypedDistances(texts.distanceValues, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::Distances, std::move(message));
    if (!texts.distanceValues.empty() && !texts.distances.empty()) {
        refuse(ChartOption::Distances, "a distance range and typed distances were both given: "
                                         "give one of them");
    }
    const std::optional<IndexRange> distances = ReadRange(DISTANCE_LIST, distanceRange, problem);
    if (!distances) refuse(ChartOption::Distances, problem);

    const std::optional<StopSeries> stops = ReadStopSeries(texts.stops, problem);
    if (!stops) refuse(ChartOption::Stops, problem);
    const StopSeries series = stops.value_or(StopSeries::Full);
    const std::optional<IndexRange> fStops = ReadRange(StopList(series), texts.fStops, problem);
    if (!fStops) refuse(ChartOption::FStops, problem);
    typedProblems.clear();
    std::vector<ChartAxisValue> typedFNumbers = ReadTypedFNumbers(texts.fNumbers, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::FNumbers, std::move(message));
    if (!texts.fNumbers.empty() && !texts.fStops.empty()) {
        refuse(ChartOption::FNumbers, "typed f-numbers and an f-stop range were both given: "
                                      "give one of them");
    }

    const std::optional<AnswerUnits> units = ReadUnits(texts.units, false, problem);
    if (!units) refuse(ChartOption::Units, problem);
    const std::optional<int> named = ReadFormatName(texts.format, {"text", "csv"}, problem);
    if (!named) refuse(ChartOption::Format, problem);
    const ChartFormat format = named == 1 ? ChartFormat::Csv : ChartFormat::Text;

    std::stable_sort(problems.begin(), problems.end(),
                     [](const ChartOptionProblem& a, const ChartOptionProblem& b) {
                         return ChartOptionOrder(a.option) < ChartOptionOrder(b.option);
                     });
    if (!problems.empty()) return result;

    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengths);
    request.circleOfConfusionMm = circleOfConfusion;
    request.units = *units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
    request.firstDistanceIndex = distances->first;
    request.lastDistanceIndex = distances->last;
    request.firstStopIndex = fStops->first;
    request.lastStopIndex = fStops->last;
    request.format = format;
    request.stops = series;
    request.fNumbers = std::move(typedFNumbers);
    request.distances = std::move(typedDistances);
    request.markDiffraction = texts.markDiffraction;
    request.diffractionLimitFNumber = DiffractionLimitFNumber(circleOfConfusion);
    result.request = std::move(request);
    return result;
}

std::string ChartOptionFlag(ChartOption option) {
    return "--" + std::string(ChartOptionName(option));
}

int ChartOptionOrder(ChartOption option) {
    switch (option) {
        case ChartOption::FocalLength: return 0;
        case ChartOption::CircleOfConfusion: return 1;
        case ChartOption::Sensor: return 2;
        case ChartOption::Megapixels: return 3;
        case ChartOption::PixelPitch: return 4;
        case ChartOption::Distances: return 5;
        case ChartOption::FStops: return 6;
        case ChartOption::Units: return 7;
        case ChartOption::Format: return 8;
        case ChartOption::Stops: return 9;
        case ChartOption::FNumbers: return 10;
    }
    return 11;
}

std::optional<double> ReadBareNumber(std::string_view text, std::string_view unitRule,
                                     std::string& problem) {
    const std::string_view trimmed = Trimmed(text);
    std::size_t used = 0;
    TextToDouble(trimmed, used);
    if (used > 0 && used < trimmed.size()) {
        const char next = Trimmed(trimmed.substr(used)).front();
        const bool letter = IsLetter(next) || static_cast<unsigned char>(next) >= 0x80;  // "µm"
        if (letter) {
            problem = Quoted(text) + " is not a number: " + std::string(unitRule) +
                      ", written as the number alone (" + std::string(trimmed.substr(0, used)) +
                      ")";
            return std::nullopt;
        }
    }
    return ReadStrictNumber(text, &problem);
}

std::optional<double> ReadPositiveNumber(std::string_view text, std::string_view unitRule,
                                         std::string& problem) {
    const std::optional<double> value = ReadBareNumber(text, unitRule, problem);
    if (!value) return std::nullopt;
    if (!(*value > 0)) {
        problem = Quoted(text) + " is not above zero";
        return std::nullopt;
    }
    if (std::isinf(*value)) {
        problem = Quoted(text) + " is too large";
        return std::nullopt;
    }
    return value;
}

int IndexOfName(std::string_view typed, std::initializer_list<std::string_view> names) {
    int index = 0;
    for (const std::string_view name : names) {
        if (EqualIgnoringCase(Trimmed(typed), name)) return index;
        ++index;
    }
    return -1;
}

std::optional<AnswerUnits> ReadUnits(std::string_view text, bool feetInchesTaken,
                                     std::string& problem) {
    if (Trimmed(text).empty()) return AnswerUnits::Feet;
    const int named = IndexOfName(text, {"feet", "metres", "meters", "feet-inches"});
    if (named == 0) return AnswerUnits::Feet;
    if (named == 1 || named == 2) return AnswerUnits::Metres;
    if (named == 3 && feetInchesTaken) return AnswerUnits::FeetInches;
    problem = Quoted(text) + " is not one of the units: feet, metres (or meters)" +
              (feetInchesTaken ? ", feet-inches" : "");
    return std::nullopt;
}

std::string DistanceLabelList() { return AllLabels(DISTANCE_LIST); }

std::string FStopLabelList() { return AllLabels(F_NUMBER_LIST); }

std::string FStopLabelList(StopSeries series) { return AllLabels(StopList(series)); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}
