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

// Problems are listed in the order of the options' help (ChartOptionOrder), not of these numbers,
// which the web page's glue hands out: a new option goes at the end.
enum class ChartOption {
    FocalLength, CircleOfConfusion, Sensor, Distances, FStops, Units, Format, Stops, FNumbers,
    Megapixels, PixelPitch
};

struct ChartOptionTexts {
    std::vector<std::string> focalLengths;  // one per lens; none: the default "50"
    std::string circleOfConfusion;          // empty: not given ("0.02", unless a sensor is)
    std::string sensor;                     // empty: not given
    std::string distances;                  // "FIRST..LAST"; empty: "2..50"
    std::string fStops;                     // "FIRST..LAST"; empty: "f/4..f/32"
    std::string units;                      // "feet", "metres" or "meters"; empty: feet
    std::string format;                     // "text" or "csv"; empty: text
    bool confirmLargeCircleOfConfusion = false;  // the answer "yes" to the question below
    std::string stops;                      // "full", "half" or "third": the series of fStops
    std::vector<std::string> fNumbers;      // typed f-numbers, in place of fStops
    // The words typed for the distances: one "FIRST..LAST" (as `distances`), or typed distances.
    std::vector<std::string> distanceValues;
    // A circle of confusion of two pixel pitches, in place of `circleOfConfusion`: megapixels
    // with a digital `sensor` (for its size), or a pixel pitch in micrometres alone.
    std::string megapixels;
    std::string pixelPitch;
    // Mark the rows past the diffraction limit of the circle of confusion (ChartKitRequest).
    bool markDiffraction = false;
    std::string output;  // the command line's file; none: standard output
};

// A problem of an option reader (the chart's, the depth-of-field answers', the scene's), about
// one of its options.
template <class Option>
struct OptionProblem {
    Option option;
    // What is wrong and the fix, without the option's name, the value quoted as typed, e.g.
    // "'35,5' is not a number: write the decimal point as '.' (35.5)". For the question, what
    // the value is: "above 0.1 mm, which is larger than any camera's circle of confusion".
    std::string message;
    // The circle of confusion is above 0.1 mm (and within its range) and was not confirmed;
    // the answer "yes" lets the chart be made.
    bool needsConfirmation = false;
    // The value the problem is about, as typed (trimmed, shown with EscapedText); empty where
    // the problem is about no one value.
    std::string value;
};
using ChartOptionProblem = OptionProblem<ChartOption>;

struct ChartOptionsResult {
    std::optional<ChartKitRequest> request;    // set exactly when there is no problem
    std::vector<ChartOptionProblem> problems;  // every problem found, in option order
};

// The ranges of the two lengths, wide enough for every real lens and camera. A circle of
// confusion above the dialog's threshold (COC_CONFIRM_THRESHOLD_MM, 0.1 mm) and up to COC_MAX_MM
// is asked about.
inline constexpr double FOCAL_LENGTH_MIN_MM = 1;
inline constexpr double FOCAL_LENGTH_MAX_MM = 10000;
inline constexpr double COC_MIN_MM = 0.0005;
inline constexpr double COC_MAX_MM = 1;
// The same ranges as text, for help texts and messages.
inline constexpr const char FOCAL_LENGTH_RANGE_TEXT[] = "1 to 10000 mm";
inline constexpr const char COC_RANGE_TEXT[] = "0.0005 to 1 mm";
inline constexpr const char COC_CONFIRM_TEXT[] = "0.1 mm";

// Reads the texts. A focal length or circle of confusion must be a decimal number as a whole,
// read as the dialog reads a typed number (TextToDouble), with surrounding spaces (a no-break
// space is one) and a trailing "mm" in any case allowed and nothing else left over; then it
// must lie in its range. A range is two labels of the list, trimmed, the first not beyond the
// last; an f-number may be given with or without "f/". Units, formats, sensor names and labels
// are read regardless of case. A sensor and a circle of confusion exclude each other.
// The f-stop range counts in the chosen series of marks. Typed f-numbers and distances are
// read by ReadTypedFNumbers and ReadTypedDistances (value_lists.h). Typed f-numbers and an
// f-stop range exclude each other, and so do typed distances and a distance range.
ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts);

// The rank of an option in the order problems are listed in: the lens, its circle of confusion
// (typed, a sensor's or from pixels), the distances, the f-numbers, the units and format.
int ChartOptionOrder(ChartOption option);

// The number a text stands for, read strictly as above (decimal only); on failure `problem`
// (when given) says why, e.g. "'50.5.5' is not a number: '50.5' is followed by '.5'", or for
// hexadecimal "'0x10' is not a number: write it in decimal digits (16)".
std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem = nullptr);

// A number read as ReadStrictNumber reads it, with nothing after it, not even "mm": a unit or a
// word after the number is refused with the number alone as the fix, `unitRule` saying what the
// number is in ("distances are in metres": "'2m' is not a number: distances are in metres,
// written as the number alone (2)").
std::optional<double> ReadBareNumber(std::string_view text, std::string_view unitRule,
                                     std::string& problem);
// As ReadBareNumber, and above zero and finite ("'0' is not above zero", "'1e999' is too large").
std::optional<double> ReadPositiveNumber(std::string_view text, std::string_view unitRule,
                                         std::string& problem);

// The index of the typed name among `names`, trimmed and in any case, or -1: how every option
// reader reads a name (units, formats, series).
int IndexOfName(std::string_view typed, std::initializer_list<std::string_view> names);

// Units as a user names them: feet (also for an empty text), metres or meters, and where
// `feetInchesTaken` also feet-inches; trimmed, in any case. On failure `problem` says why:
// "'yards' is not one of the units: feet, metres (or meters)".
std::optional<AnswerUnits> ReadUnits(std::string_view text, bool feetInchesTaken,
                                     std::string& problem);

// The lenses of a text that lists them as a user types them into one field: "24 35 50",
// "24, 35, 50", "24mm 35mm" and "35 mm" (a lone "mm" belongs to the number before it). A comma
// between two digits stays in its number ("35,5", refused with the likely fix); a text with
// several such commas ("24,35,50") is a list. Empty for a blank text.
std::vector<std::string> SplitLensList(std::string_view text);

// The lenses of the command line's values of the focal length, each split as above; a blank
// value is kept as it is (so that it is refused, named), and a lone "mm" joins the lens before.
std::vector<std::string> LensesOfArguments(const std::vector<std::string>& arguments);

// The text with every character that would not show as itself in a message escaped: control
// characters, invisible and bidirectional formatting characters and spaces other than ' '
// (e.g. "\u00a0" for a no-break space, "\u202e" for a right-to-left override), and bytes that
// are not UTF-8 ("\xff").
std::string EscapedText(std::string_view text);

// A typed text without the spaces around it (a no-break space and Unicode's other spaces are
// spaces too), and a text quoted for a message, escaped as EscapedText shows it: the option
// readers of every subcommand trim and quote alike.
std::string_view TrimmedOptionText(std::string_view text);
std::string QuotedOptionText(std::string_view text);

// Whether two texts are the same but for the case of ASCII letters ("Metres" and "metres"): how
// names typed for units, formats, sensors and series are read.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The command line's name of an option ("--focal-length"), for messages: the option table's.
std::string ChartOptionFlag(ChartOption option);

// The labels of the lists, space-separated, for help texts and messages: "0.1 0.15 ... 1000" and
// "f/1 f/1.4 ... f/128".
std::string DistanceLabelList();
std::string FStopLabelList();
// The labels of one series of marks: "f/1 f/1.1 f/1.2 ... f/128" for third stops.
std::string FStopLabelList(StopSeries series);
