/*
 * Checks the values of a picture request and turns figures into text. The three Check functions
 * only append to the caller's vector, so they can be run one after another in the order the
 * problems should be listed, and a bad value does not hide the ones after it. CheckFocusDistances
 * weighs one list against another: it holds each focus against the longest usable focal length, so
 * it needs the whole list of lenses at once. Nothing is kept between calls.
 */
#include "picture_answer_kit.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "typed_numbers.h"
#include "typed_text.h"

namespace {

constexpr int SIGNIFICANT_DIGITS = 3;

bool IsPositiveFinite(double value) { return value > 0 && std::isfinite(value); }

// Any comparison with a NaN is false, so a NaN lands outside every range. The test for the lower
// end turns on `aboveLowest`: 0 fails as a distance but would pass in a range that includes its
// lowest value.
bool InRange(double value, const PictureValueRange& range) {
    return (range.aboveLowest ? value > range.lowest : value >= range.lowest) &&
           value <= range.highest;
}

// The wording follows `aboveLowest` as InRange does, so that the message never offers an excluded
// bound as a value to give.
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

std::string QuotedNumber(double value) { return QuotedOptionText(FormatShortest(value)); }

double FocusInMillimetres(double focus, DistanceUnits units) {
    return focus * MillimetresPerChartUnit(units);
}

void CheckValues(std::vector<PictureProblem>& problems, PictureField field,
                 const std::vector<double>& values, std::string_view what,
                 const PictureValueRange& range, std::string_view missing) {
    // An empty list gives this one problem, with no value to quote, and the loop below then does
    // nothing.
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
    // Stays 0 when no focal length is usable; the lens test below then refuses only a focus that
    // is not above 0. An infinite focal length is left out, as no focus could lie beyond it.
    double longestMm = 0;
    for (const double focalLengthMm : focalLengthsMm) {
        if (IsPositiveFinite(focalLengthMm)) longestMm = std::max(longestMm, focalLengthMm);
    }
    for (const double focus : focusDistances) {
        // Where infinity is not taken, it goes on to the next test and is refused there as too
        // far.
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
            // The test from the lens is not needed here. With a thin lens, subject and sensor are
            // at least 4 f apart, 2 f on each side: for 50 mm that is 200 mm, which puts the
            // subject 100 mm from the lens, beyond its focal length.
            continue;
        }
        // A focus equal to the focal length is refused too, since the formulas divide by s - f.
        // For a 50 mm lens, 0.04 m becomes 40 mm and fails.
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
    // Both ends are included, and a NaN side fails.
    const auto side = [](double mm) { return mm >= SENSOR_SIDE_MIN_MM && mm <= SENSOR_SIDE_MAX_MM; };
    if (side(size->widthMm) && side(size->heightMm)) return;
    // The two sides make one value, so a size with both sides wrong is still one problem.
    std::string value = FormatShortest(size->widthMm) + "x" + FormatShortest(size->heightMm);
    problems.push_back({field,
                        "'" + value + "' is not a sensor size: give a width and height from " +
                            SENSOR_SIDE_RANGE_TEXT,
                        value});
}

DistanceUnits PictureDistanceUnits(AnswerUnits units) {
    return units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
}

std::string SignificantText(double value, std::string_view unit) {
    if (std::isnan(value)) return {};
    std::string text = FormatSignificant(value, SIGNIFICANT_DIGITS);
    if (!unit.empty()) {
        // A percent sign follows its number directly, "1.25%", where other units are set apart,
        // "0.708 mm".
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
