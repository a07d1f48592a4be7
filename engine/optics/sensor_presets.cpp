#include "sensor_presets.h"

#include <iterator>

namespace {

// The circle of confusion usually taken for a print of the whole frame seen at reading
// distance, for each format, and the size of each (a compact's is the common 1/2.3-inch type;
// a film's, the frame its name gives).
constexpr SensorPreset PRESETS[] = {
    {"compact", "small-sensor compact (\"point and shoot\")", "0.005", 6.17, 4.55, true},
    {"one-inch", "1-inch type, 13.2 x 8.8 mm", "0.011", 13.2, 8.8, true},
    {"four-thirds", "Four Thirds and Micro Four Thirds, 17.3 x 13 mm", "0.015", 17.3, 13, true},
    {"aps-c-canon", "APS-C 1.6x, 22.3 x 14.9 mm", "0.019", 22.3, 14.9, true},
    {"aps-c", "APS-C 1.5x (\"DX\"), 23.6 x 15.7 mm", "0.02", 23.6, 15.7, true},
    {"full-frame", "35 mm (\"FX\"), 36 x 24 mm", "0.03", 36, 24, true},
    {"medium-format", "44 x 33 mm", "0.038", 44, 33, true},
    {"6x6", "120 film, 56 x 56 mm", "0.055", 56, 56, false},
    {"6x7", "120 film, 56 x 70 mm", "0.062", 70, 56, false},
    // 4 x 5 inches: 101.6 x 127 mm, across its longer side.
    {"4x5", "4 x 5 inch sheet film", "0.1", 127, 101.6, false},
};

}  // namespace

const SensorPreset* SensorPresets() { return PRESETS; }

int SensorPresetCount() { return static_cast<int>(std::size(PRESETS)); }

const SensorPreset* FindSensorPreset(std::string_view name) {
    for (const SensorPreset& preset : PRESETS) {
        if (preset.name == name) return &preset;
    }
    return nullptr;
}
