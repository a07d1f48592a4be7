#include "sensor_size.h"

#include <cmath>
#include <utility>

#include "number_text.h"
#include "text_to_double.h"
#include "typed_sizes.h"
#include "typed_text.h"

SensorSizeReading ReadSensorSize(std::string_view text) {
    SensorSizeReading reading;
    const std::string_view typed = TrimmedOptionText(text);
    const std::string refused = QuotedOptionText(typed) + " is not a sensor size: ";
    std::string problem;
    const std::optional<TypedSides> sides = ReadTypedSides(typed, problem);
    if (!sides) {
        reading.problem = refused + (sides || problem != "give two sides parted by an x"
                                         ? problem
                                         : "give the width and height in millimetres parted by "
                                           "an x (23.5x15.6)");
        return reading;
    }
    for (const double side : {sides->firstMm, sides->secondMm}) {
        if (!(side >= SENSOR_SIDE_MIN_MM && side <= SENSOR_SIDE_MAX_MM)) {
            reading.problem =
                refused + QuotedOptionText(FormatGeneral(side)) + " is outside " + SENSOR_SIDE_RANGE_TEXT;
            return reading;
        }
    }
    const auto [first, second] = *sides;
    reading.size = first >= second ? SensorSize{first, second} : SensorSize{second, first};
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
