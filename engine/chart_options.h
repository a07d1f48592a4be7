// The chart options as a user types them (the command line's arguments, the web page's fields),
// read into a ChartKitRequest, or the problems to show. Every front end reads them here, so they
// all accept and refuse the same texts with the same messages. Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"

enum class ChartOption {
    FocalLength, CircleOfConfusion, Sensor, Distances, FStops, Units, Format, Stops, FNumbers
};

struct ChartOptionTexts {
    std::vector<std::string> focalLengths;  // one per lens; none: the default "50"
    std::string circleOfConfusion;          // empty: not given ("0.02", unless a sensor is)
    std::string sensor;                     // empty: not given
    std::string distances;                  // "FIRST..LAST"; empty: "2..50"
    std::string fStops;                     // "FIRST..LAST"; empty: "f/4..f/32"
    std::string units;                      // "feet", "metres" or "meters"; empty: feet
    std::string format;                     // "text" or "csv"; empty: text
    bool confirmLargeCircleOfConfusion = false;  // the answer "yes" to the dialog's question
    std::string stops;                      // "full", "half" or "third": the series of fStops
    std::vector<std::string> fNumbers;      // typed f-numbers, in place of fStops
    // The words typed for the distances: one "FIRST..LAST" (as `distances`), or typed distances.
    std::vector<std::string> distanceValues;
};

struct ChartOptionProblem {
    ChartOption option;
    // What is wrong, without the option's name, e.g.
    // "'35,5' is not a number: write the decimal point as '.' (35.5)".
    std::string message;
    // The message is one of the dialog's own ("Invalid value for focal length."), shown as the
    // dialog shows it.
    bool dialogMessage = false;
    // The circle of confusion is above 0.1 mm and was not confirmed: the message is the dialog's
    // question (its caption is CONFIRMATION_CAPTION); the answer "yes" lets the chart be made.
    bool needsConfirmation = false;
};

struct ChartOptionsResult {
    std::optional<ChartKitRequest> request;    // set exactly when there is no problem
    std::vector<ChartOptionProblem> problems;  // every problem found, in option order
};

inline constexpr const char CONFIRMATION_CAPTION[] = "Warning!";

// Reads the texts. A focal length or circle of confusion must be a number as a whole: the
// dialog's reading of a typed number (TextToDouble), with surrounding spaces and a trailing
// "mm" allowed and nothing else left over; then the dialog's checks apply, with its messages,
// and its question for a circle of confusion above 0.1 mm. A range is two labels of the list,
// the first not beyond the last; an f-number may be given with or without "f/". The f-stop
// range counts in the chosen series of marks. Typed f-numbers and distances are read by
// ReadTypedFNumbers and ReadTypedDistances (value_lists.h). A sensor and a circle of confusion
// exclude each other, and so do typed f-numbers and an f-stop range, and typed distances and a
// distance range.
ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts);

// The number a text stands for, read strictly as above; on failure `problem` (when given) says
// why, e.g. "'50.5.5' is not a number: '.5' follows '50.5'".
std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem = nullptr);

// The command line's name of an option ("--focal-length"), for messages and help.
std::string_view ChartOptionFlag(ChartOption option);

// The labels of the lists, space-separated, for help texts and messages: "0.1 0.15 ... 1000" and
// "f/1 f/1.4 ... f/128".
std::string DistanceLabelList();
std::string FStopLabelList();
// The labels of one series of marks: "f/1 f/1.1 f/1.2 ... f/128" for third stops.
std::string FStopLabelList(StopSeries series);
