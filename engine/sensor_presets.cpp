#include "sensor_presets.h"

#include <iterator>

namespace {

// The circle of confusion usually taken for a print of the whole frame seen at reading
// distance, for each format.
constexpr SensorPreset PRESETS[] = {
    {"compact", "small-sensor compact (\"point and shoot\")", "0.005"},
    {"one-inch", "1-inch type, 13.2 x 8.8 mm", "0.011"},
    {"four-thirds", "Four Thirds and Micro Four Thirds, 17.3 x 13 mm", "0.015"},
    {"aps-c-canon", "APS-C 1.6x, 22.3 x 14.9 mm", "0.019"},
    {"aps-c", "APS-C 1.5x (\"DX\"), 23.6 x 15.7 mm", "0.02"},
    {"full-frame", "35 mm (\"FX\"), 36 x 24 mm", "0.03"},
    {"medium-format", "44 x 33 mm", "0.038"},
    {"6x6", "120 film, 56 x 56 mm", "0.055"},
    {"6x7", "120 film, 56 x 70 mm", "0.062"},
    {"4x5", "4 x 5 inch sheet film", "0.1"},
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
