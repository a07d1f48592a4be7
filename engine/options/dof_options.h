// The depth-of-field answer's options as a user types them (the command line's arguments, the
// web page's fields), read into a DofRequest, or the problems to show. The lens (focal lengths,
// circle of confusion or sensor, and the answer to the question about a large circle of
// confusion) is read by ReadChartOptions, so the chart and the answers take and refuse the same
// texts with the same messages; a further way of giving the circle of confusion belongs there.
// Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_options.h"
#include "dof_answer.h"

// The web page's glue hands out these numbers: a new option goes at the end.
enum class DofOption {
    FocalLength, CircleOfConfusion, Sensor, FNumber, Focus, Units, Format, Megapixels, PixelPitch,
    From, SensorSize, PrintSize, ViewingDistance, Acuity
};

struct DofOptionTexts {
    std::vector<std::string> focalLengths;    // one per lens; none: the default "50"
    std::string circleOfConfusion;            // empty: not given ("0.02", unless a sensor is)
    std::string sensor;                       // empty: not given
    std::vector<std::string> fNumbers;        // at least one; "5.6" or "f/5.6"
    std::vector<std::string> focusDistances;  // at least one, in the units (feet for feet-inches)
                                              // or inf
    std::string units;                        // "feet", "metres", "meters", "feet-inches"; empty: feet
    std::string format;                       // "text" or "json"; empty: text
    bool confirmLargeCircleOfConfusion = false;
    std::string megapixels;                   // with a digital sensor: coc = two pixel pitches
    std::string pixelPitch;                   // micrometres, alone: coc = two of it
    std::string output;                       // the command line's file; none: standard output
    std::string from;                         // "lens" or "sensor"; empty: lens
    // A circle of confusion from a print, as the chart reads it (ChartOptionTexts).
    std::string sensorSize;
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
};

using DofOptionProblem = OptionProblem<DofOption>;

struct DofOptionsResult {
    std::optional<DofRequest> request;       // set exactly when there is no problem
    std::vector<DofOptionProblem> problems;  // every problem found, in option order
};

// Reads the texts: the lens and its circle of confusion (typed, a sensor's, or from pixels) as
// the chart reads them; f-numbers and focus distances as typed
// values (value_readers.h), both required; a focus distance must lie beyond every focal length
// (in the answer's unit), since a lens brings nothing nearer than its focal length into focus,
// and may be infinity ("inf", "infinity", "\u221e").
DofOptionsResult ReadDofOptions(const DofOptionTexts& texts);

// The command line's name of an option ("--f-number"), for messages: the option table's.
std::string DofOptionFlag(DofOption option);
