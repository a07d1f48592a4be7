// Circles of confusion and picture sizes named by the camera's sensor or film format, for
// photographers who know their camera but not its circle of confusion.
#pragma once

#include <string_view>

struct SensorPreset {
    std::string_view name;    // what the user types: "aps-c", "full-frame", "4x5"
    std::string_view format;  // what it stands for: "APS-C 1.5x (\"DX\"), 23.6 x 15.7 mm"
    // The circle of confusion in mm as a user would type it ("0.02"). It is read through the
    // same reading as a typed circle of confusion, so a preset gives byte for byte the chart of
    // its value typed.
    std::string_view circleOfConfusionText;
    // The size of the picture in mm, the longer side across (a 6x7 frame is 70 x 56 mm): the
    // frame's width and height for the angles of view and the blur's share of the frame, and a
    // digital sensor's area for a circle of confusion from its pixels.
    double widthMm = 0;
    double heightMm = 0;
    // A digital sensor, which has pixels; false for film.
    bool digital = false;
};

// True for a digital format, whose pixels give a circle of confusion.
inline bool HasPixels(const SensorPreset& preset) { return preset.digital; }

// The presets, from the smallest sensor to the largest film: SensorPresets()[0] to
// SensorPresets()[SensorPresetCount() - 1].
const SensorPreset* SensorPresets();
int SensorPresetCount();

// The preset of that exact name, or nullptr when there is none.
const SensorPreset* FindSensorPreset(std::string_view name);
