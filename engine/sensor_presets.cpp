#include "sensor_presets.h"

#include <iterator>

namespace {

// The circle of confusion usually taken for a print of the whole frame seen at reading
// distance, for each format, and the size of each digital format (a compact's is the common
// 1/2.3-inch type).
constexpr SensorPreset PRESETS[] = {
    {"compact", "small-sensor compact (\"point and shoot\")", "0.005", 6.17, 4.55},
    {"one-inch", "1-inch type, 13.2 x 8.8 mm", "0.011", 13.2, 8.8},
    {"four-thirds", "Four Thirds and Micro Four Thirds, 17.3 x 13 mm", "0.015", 17.3, 13},
    {"aps-c-canon", "APS-C 1.6x, 22.3 x 14.9 mm", "0.019", 22.3, 14.9},
    {"aps-c", "APS-C 1.5x (\"DX\"), 23.6 x 15.7 mm", "0.02", 23.6, 15.7},
    {"full-frame", "35 mm (\"FX\"), 36 x 24 mm", "0.03", 36, 24},
    {"medium-format", "44 x 33 mm", "0.038", 44, 33},
    {"6x6", "120 film, 56 x 56 mm", "0.055", 0, 0},
    {"6x7", "120 film, 56 x 70 mm", "0.062", 0, 0},
    {"4x5", "4 x 5 inch sheet film", "0.1", 0, 0},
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
