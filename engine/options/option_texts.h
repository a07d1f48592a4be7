// Every command's options as a user types them, before they are read: the texts of each
// command's options (a field's or the command line's, each empty where not given) and the
// numbers of its options that its reader's problems name. The option tables (option_table.h)
// say where each option's text goes; the readers (chart_options.h, dof_options.h,
// scene_options.h, picture_options.h) read the texts into requests.
#pragma once

#include <string>
#include <vector>

// Problems are listed in the order of the options' help (ChartOptionOrder), not of these numbers,
// which the web page's glue hands out: a new option goes at the end.
enum class ChartOption {
    FocalLength, CircleOfConfusion, Sensor, Distances, FStops, Units, Format, Stops, FNumbers,
    Megapixels, PixelPitch, SensorSize, PrintSize, ViewingDistance, Acuity, From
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
    // A circle of confusion from a print (print_circle.h), in place of `circleOfConfusion`: the
    // print's size, with the sensor's size from `sensor` or `sensorSize` (WxH in mm); the viewing
    // distance in `units` (none: the print's diagonal, not under 250 mm) and the eye's acuity
    // in line pairs per mm at 250 mm (none: 5).
    std::string sensorSize;
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
    // Where the columns' distances and the cells' are measured from: "lens" (empty) or "sensor".
    std::string from;
    // An answer's units are feet-inches: the viewing distance may be typed in feet and inches.
    bool feetInches = false;
};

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

enum class SceneOption {
    FocalLength,
    CircleOfConfusion,
    Sensor,
    Megapixels,
    PixelPitch,
    Near,
    Far,
    Stops,
    FNumber,
    Overlap,
    Units,
    Format,
    From,
    SensorSize,
    PrintSize,
    ViewingDistance,
    Acuity,
};

// Each text empty: not given. A subcommand reads only the texts it has options for.
struct SceneOptionTexts {
    std::vector<std::string> focalLengths;  // "50", "50mm"; none: "50". A plan takes one.
    std::string circleOfConfusion;          // mm; none of the four: "0.02"
    std::string sensor;                     // a preset's name; with megapixels: its size
    std::string megapixels;                 // with a digital sensor: coc = two pixel pitches
    std::string pixelPitch;                 // micrometres, alone: coc = two of it
    std::string nearDistance;               // required: a distance in units
    std::string farDistance;                // required: a distance in units, or "inf"
    std::string stops;                      // where to focus: full, half or third; none: third
    std::string fNumber;                    // a plan: required, "8" or "f/8"
    std::string overlap;                    // a plan: percent, "30" or "30%"; none: 0
    std::string units;                      // feet, metres, meters, feet-inches; none: feet
    bool confirmLargeCircleOfConfusion = false;  // the answer "yes" to the dialog's question
    std::string format;                     // text or json; a plan also csv; none: text
    std::string output;                     // the command line's file; none: standard output
    std::string from;                       // "lens" or "sensor"; none: lens
    // A circle of confusion from a print, as the chart reads it (ChartOptionTexts).
    std::string sensorSize;
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
};

// The web page's glue may hand out these numbers: a new option goes at the end.
enum class PictureOption {
    FocalLength, CircleOfConfusion, Sensor, Megapixels, PixelPitch, SensorSize, FNumber, Focus,
    Background, FrameWidth, FrameHeight, ToSensor, ToSensorSize, Units, Format, From, PrintSize,
    ViewingDistance, Acuity
};

// Each text empty: not given. A command reads only the texts it has options for.
struct PictureOptionTexts {
    std::vector<std::string> focalLengths;  // one per lens; none: "50"
    std::string circleOfConfusion;          // mm; blur: none of the four: "0.02"
    std::string sensor;                     // a preset's name: its circle of confusion and size
    std::string megapixels;                 // with a digital sensor: coc = two pixel pitches
    std::string pixelPitch;                 // micrometres, alone: coc = two of it
    std::string sensorSize;                 // "23.5x15.6": the size of a camera without a preset
    std::vector<std::string> fNumbers;      // "1.4", "f/1.4"
    std::vector<std::string> focusDistances;  // in the units (feet for feet-inches); frame: or inf
    std::vector<std::string> backgrounds;     // likewise, or "inf"
    std::string frameWidth;                 // frame: the width to frame, in the units
    std::string frameHeight;                // frame: the height to frame
    std::string toSensor;                   // equivalent: the other camera's preset
    std::string toSensorSize;               // equivalent: or its size
    std::string units;                      // feet, metres, meters, feet-inches; none: feet
    std::string format;                     // text or json; none: text
    bool confirmLargeCircleOfConfusion = false;
    std::string output;                     // the command line's file; none: standard output
    std::string from;                       // blur, frame: "lens" or "sensor"; none: lens
    // blur: a circle of confusion from a print, as the chart reads it (ChartOptionTexts), the
    // sensor's size from --sensor or --sensor-size.
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
};
