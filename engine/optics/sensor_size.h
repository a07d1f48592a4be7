// The size of a camera's picture: a preset's (sensor_presets.h) or one typed as WxH in
// millimetres, for the angles of view, the framing, the blur's share of the frame and the
// equivalent lens on another camera. Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sensor_presets.h"

// Width and height in mm, the width being the longer side (the frame's width is across it).
struct SensorSize {
    double widthMm = 0;
    double heightMm = 0;
};

// The range of each side of a typed size: from the smallest sensor of any camera to beyond the
// largest sheet of film, so that every figure computed from it stays finite.
inline constexpr double SENSOR_SIDE_MIN_MM = 0.1;
inline constexpr double SENSOR_SIDE_MAX_MM = 1000;
inline constexpr const char SENSOR_SIDE_RANGE_TEXT[] = "0.1 to 1000 mm";

// A named camera format: a preset, or a size typed for a camera that has none.
struct SensorFormat {
    std::string name;  // the preset's name, or the size as typed and trimmed ("23.5x15.6")
    SensorSize size;
    // The preset's own circle of confusion in mm; 0 for a typed size, which has none.
    double circleOfConfusionMm = 0;
};

struct SensorSizeReading {
    std::optional<SensorSize> size;  // set exactly when the text is a size
    // Otherwise what is wrong, the text quoted as typed: "'0x15.6' is not a sensor size: '0' is
    // not above zero".
    std::string problem;
};

// Reads a size typed as the width and height in millimetres parted by 'x', 'X' or the sign
// U+00D7 ('×'), with spaces around them and the whole allowed, and "mm" after either number:
// "23.5x15.6", "23.5 X 15.6", "23.5 × 15.6 mm", "36mm x 24mm". Each number is read as strictly
// as a number typed alone (ReadStrictNumber, a decimal comma taken: "23,5x15,6") and must lie within
// SENSOR_SIDE_MIN_MM to SENSOR_SIDE_MAX_MM. The sides may come in either order: the longer is
// the width.
SensorSizeReading ReadSensorSize(std::string_view text);

// A preset's size and circle of confusion (as the option reading reads its text), under its name.
SensorFormat SensorFormatOf(const SensorPreset& preset);
// A typed size under the text typed, trimmed; no circle of confusion of its own.
SensorFormat SensorFormatOf(std::string_view typed, SensorSize size);

// The diagonal sqrt(w^2 + h^2): IEEE operations only, the same bits in every build.
double SensorDiagonalMm(SensorSize size);
