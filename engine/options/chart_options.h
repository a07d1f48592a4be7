// The chart options as a user types them (the command line's arguments, the web page's fields),
// read into a ChartKitRequest, or the problems to show. Every front end reads them here, so they
// all accept and refuse the same texts with the same messages. Uses no exceptions.
//
// The reading is stricter than the dialog's (which keeps its own, in chart_request_validation):
// a number is decimal and a number as a whole, and a focal length or circle of confusion must lie
// in a range that every real lens and format fits in, so that no chart holds "nan" or a cell
// that means nothing.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "lens_lists.h"
#include "sensor_plane.h"
#include "option_problems.h"
#include "option_texts.h"
#include "typed_numbers.h"
#include "typed_text.h"


using ChartOptionProblem = OptionProblem<ChartOption>;

struct ChartOptionsResult {
    std::optional<ChartKitRequest> request;    // set exactly when there is no problem
    std::vector<ChartOptionProblem> problems;  // every problem found, in option order
};

// Reads the texts. A focal length or circle of confusion must be a decimal number as a whole,
// read as the dialog reads a typed number (TextToDouble), with surrounding spaces (a no-break
// space is one) and a trailing "mm" in any case allowed and nothing else left over; then it
// must lie in its range. A range is two labels of the list, trimmed, the first not beyond the
// last; an f-number may be given with or without "f/". Units, formats, sensor names and labels
// are read regardless of case. A sensor and a circle of confusion exclude each other.
// The f-stop range counts in the chosen series of marks. Typed f-numbers and distances are
// read by ReadTypedFNumbers and ReadTypedDistances (value_readers.h). Typed f-numbers and an
// f-stop range exclude each other, and so do typed distances and a distance range. From the
// sensor, no column may lie nearer than four of the longest focal length (SensorFocusProblem,
// for the nearest column).
ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts);

// True when the words typed for the distances (distanceValues) are one range FIRST..LAST, as
// ReadChartOptions takes them; otherwise they are typed distances ("2..50 100" too).
bool IsDistanceRange(const std::vector<std::string>& distanceValues);

// The rank of an option in the order problems are listed in: the lens, its circle of confusion
// (typed, a sensor's or from pixels), the distances, the f-numbers, the units and format.
int ChartOptionOrder(ChartOption option);

// Units as a user names them: feet (also for an empty text), metres or meters, and where
// `feetInchesTaken` also feet-inches; trimmed, in any case. On failure `problem` says why:
// "'yards' is not one of the units: feet, metres (or meters)".
std::optional<AnswerUnits> ReadUnits(std::string_view text, bool feetInchesTaken,
                                     std::string& problem);

// Where distances are measured from, as a user names it: lens (also for an empty text) or
// sensor; trimmed, in any case. On failure `problem` says why.
std::optional<DistanceOrigin> ReadDistanceOrigin(std::string_view text, std::string& problem);

// The units text an answer's options hand to the chart's reading of the lens (for the viewing
// distance of a print): feet and inches read as feet, an unknown name as none (refused by the
// answer's own reading of its units).
std::string ChartUnitsText(std::string_view answerUnits);
// True when an answer's units text names feet-inches.
bool IsFeetInchesUnits(std::string_view answerUnits);

// The lens and its circle of confusion (typed, a sensor's, from pixels or from a print) of a
// command's texts, for ReadChartOptions: every command reads them as the chart does. The texts
// name these fields as ChartOptionTexts does; their units are an answer's (feet-inches too).
template <class Texts>
ChartOptionTexts LensTextsOf(const Texts& texts) {
    ChartOptionTexts lens;
    lens.focalLengths = texts.focalLengths;
    lens.circleOfConfusion = texts.circleOfConfusion;
    lens.sensor = texts.sensor;
    lens.confirmLargeCircleOfConfusion = texts.confirmLargeCircleOfConfusion;
    lens.megapixels = texts.megapixels;
    lens.pixelPitch = texts.pixelPitch;
    lens.sensorSize = texts.sensorSize;
    lens.printSize = texts.printSize;
    lens.viewingDistance = texts.viewingDistance;
    lens.acuity = texts.acuity;
    lens.units = ChartUnitsText(texts.units);
    lens.feetInches = IsFeetInchesUnits(texts.units);
    return lens;
}

// The command line's name of an option ("--focal-length"), for messages: the option table's.
std::string ChartOptionFlag(ChartOption option);

// The labels of the lists, space-separated, for help texts and messages: "0.1 0.15 ... 1000" and
// "f/1 f/1.4 ... f/128".
std::string DistanceLabelList();
std::string FStopLabelList();
// The labels of one series of marks: "f/1 f/1.1 f/1.2 ... f/128" for third stops.
std::string FStopLabelList(StopSeries series);
