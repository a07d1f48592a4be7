#include "picture_answer_kit.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "typed_numbers.h"

namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr int SIGNIFICANT_DIGITS = 3;
constexpr std::size_t LABEL_WIDTH = 27;  // as the depth-of-field answer's labels
constexpr std::string_view JSON_INDENT = "    ";
// The bytes go to the sink in blocks of whole answers of about this size.
constexpr std::size_t BLOCK_BYTES = 1 << 16;

void AppendJsonKey(std::string& out, std::string_view key) {
    out += JSON_INDENT;
    out += '"';
    out += key;
    out += "\": ";
}

void AppendJsonLineEnd(std::string& out) {
    out += ',';
    out += LINE_END;
}

bool IsPositiveFinite(double value) { return value > 0 && std::isfinite(value); }

bool InRange(double value, const PictureValueRange& range) {
    return (range.aboveLowest ? value > range.lowest : value >= range.lowest) &&
           value <= range.highest;
}

std::string OutOfRange(double value, std::string_view what, const PictureValueRange& range) {
    return QuotedNumber(value) + " is not " + std::string(what) + ": give a number " +
           (range.aboveLowest ? "above " : "from ") + FormatShortest(range.lowest) +
           (range.aboveLowest ? " and at most " : " to ") + FormatShortest(range.highest) +
           std::string(range.unit);
}

}  // namespace

const PictureValueRange FOCAL_LENGTH_RANGE = {FOCAL_LENGTH_MIN_MM, FOCAL_LENGTH_MAX_MM, false,
                                              " mm"};
const PictureValueRange CIRCLE_OF_CONFUSION_RANGE = {COC_MIN_MM, COC_MAX_MM, false, " mm"};
const PictureValueRange F_NUMBER_RANGE = {MIN_TYPED_F_NUMBER, MAX_TYPED_F_NUMBER, false, {}};
const PictureValueRange DISTANCE_RANGE = {0, MAX_TYPED_DISTANCE, true, {}};

std::string QuotedNumber(double value) { return "'" + FormatShortest(value) + "'"; }

double FocusInMillimetres(double focus, DistanceUnits units) {
    return focus * MillimetresPerChartUnit(units);
}

void CheckValues(std::vector<PictureProblem>& problems, PictureField field,
                 const std::vector<double>& values, std::string_view what,
                 const PictureValueRange& range, std::string_view missing) {
    if (values.empty()) problems.push_back({field, std::string(missing), {}});
    for (const double value : values) {
        if (InRange(value, range)) continue;
        problems.push_back({field, OutOfRange(value, what, range), FormatShortest(value)});
    }
}

void CheckFocusDistances(std::vector<PictureProblem>& problems,
                         const std::vector<double>& focusDistances,
                         const std::vector<double>& focalLengthsMm, DistanceUnits units,
                         bool infinityTaken, DistanceOrigin from) {
    double longestMm = 0;
    for (const double focalLengthMm : focalLengthsMm) {
        if (IsPositiveFinite(focalLengthMm)) longestMm = std::max(longestMm, focalLengthMm);
    }
    for (const double focus : focusDistances) {
        if (focus == HUGE_VAL && infinityTaken) continue;
        if (!(focus <= DISTANCE_RANGE.highest)) {  // a NaN too
            problems.push_back({PictureField::Focus,
                                QuotedNumber(focus) + " is not a focus distance: give one beyond "
                                                      "the focal length and at most " +
                                    FormatShortest(DISTANCE_RANGE.highest),
                                FormatShortest(focus)});
            continue;
        }
        if (from == DistanceOrigin::Sensor) {
            // At least four focal lengths from the sensor, in the unit the answer computes in.
            std::string problem =
                SensorFocusProblem(focus, InChartUnits(longestMm, units), longestMm, units);
            if (!problem.empty()) {
                problems.push_back({PictureField::Focus, std::move(problem), FormatShortest(focus)});
            }
            continue;
        }
        if (FocusInMillimetres(focus, units) > longestMm) continue;
        std::string message = QuotedNumber(focus) + " is not beyond the focal length of ";
        AppendGeneral(message, longestMm);
        message += " mm (";
        AppendSignificant(message, InChartUnits(longestMm, units), SIGNIFICANT_DIGITS);
        message += units == DistanceUnits::Metres ? " m" : " ft";
        message += "): a lens brings only what lies beyond its focal length into focus";
        problems.push_back({PictureField::Focus, std::move(message), FormatShortest(focus)});
    }
}

void CheckSensorSize(std::vector<PictureProblem>& problems, PictureField field,
                     const SensorSize* size, std::string_view missing) {
    if (size == nullptr) {
        problems.push_back({field, std::string(missing), {}});
        return;
    }
    const auto side = [](double mm) { return mm >= SENSOR_SIDE_MIN_MM && mm <= SENSOR_SIDE_MAX_MM; };
    if (side(size->widthMm) && side(size->heightMm)) return;
    std::string value = FormatShortest(size->widthMm) + "x" + FormatShortest(size->heightMm);
    problems.push_back({field,
                        "'" + value + "' is not a sensor size: give a width and height from " +
                            SENSOR_SIDE_RANGE_TEXT,
                        value});
}

DistanceUnits PictureDistanceUnits(AnswerUnits units) {
    return units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
}

const char* PictureUnitsName(DistanceUnits units) {
    return units == DistanceUnits::Metres ? "metres" : "feet";
}

std::string SignificantText(double value, std::string_view unit) {
    if (std::isnan(value)) return {};
    std::string text = FormatSignificant(value, SIGNIFICANT_DIGITS);
    if (!unit.empty()) {
        if (unit != "%") text += ' ';
        text += unit;
    }
    return text;
}

std::string JsonKeyOfFigure(std::string_view figureName) {
    std::string key(figureName);
    for (char& c : key) {
        if (c == '-') c = '_';
    }
    return key;
}

void PictureAnswerStream::Begin() {
    if (format_ == AnswerFormat::Json) {
        out_ += answers_ == 0 ? "[" : ",";
        out_ += LINE_END;
    } else if (answers_ > 0) {
        out_ += LINE_END;  // an empty line between two blocks
    }
    ++answers_;
}

bool PictureAnswerStream::End() { return out_.size() < BLOCK_BYTES || Flush(); }

bool PictureAnswerStream::Finish() {
    if (answers_ == 0) return false;
    if (format_ == AnswerFormat::Json) {
        out_ += LINE_END;
        out_ += ']';
        out_ += LINE_END;
    }
    return Flush();
}

bool PictureAnswerStream::Flush() {
    const bool written = sink_.Write(out_);
    out_.clear();
    return written;
}

void PictureAnswerStream::Title(std::string_view title) {
    out_ += title;
    out_ += LINE_END;
}

void PictureAnswerStream::Labelled(std::string_view label, std::string_view text) {
    out_ += label;
    out_.append(label.size() < LABEL_WIDTH ? LABEL_WIDTH - label.size() : 1, ' ');
    out_ += text;
    out_ += LINE_END;
}

void PictureAnswerStream::JsonOpen() {
    out_ += "  {";
    out_ += LINE_END;
}

void PictureAnswerStream::JsonClose() {
    out_.erase(out_.size() - LINE_END.size() - 1, 1);  // the last line's comma
    out_ += "  }";
}

void PictureAnswerStream::JsonNumber(std::string_view key, double value) {
    AppendJsonKey(out_, key);
    if (std::isfinite(value)) {
        AppendShortest(out_, value);
    } else {
        out_ += "null";
    }
    AppendJsonLineEnd(out_);
}

void PictureAnswerStream::JsonString(std::string_view key, std::string_view value) {
    static constexpr char HEX[] = "0123456789abcdef";
    AppendJsonKey(out_, key);
    out_ += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out_ += "\\u00";
            out_ += HEX[byte >> 4];
            out_ += HEX[byte & 0xF];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    AppendJsonLineEnd(out_);
}

void PictureAnswerStream::JsonTruth(std::string_view key, bool value) {
    AppendJsonKey(out_, key);
    out_ += value ? "true" : "false";
    AppendJsonLineEnd(out_);
}
