// The sensor plane's messages, apart from its arithmetic (sensor_plane.cpp): a program that only
// computes from the sensor, as the dialog's chart file does, links none of their text.
#include "sensor_plane.h"

#include "distance_text.h"
#include "number_text.h"

std::string SensorFocusProblem(double focusFromSensor, double focalLength, double focalLengthMm,
                               DistanceUnits units) {
    const double shortest = ShortestFocusFromSensor(focalLength);
    if (focusFromSensor >= shortest) return {};
    return "the focus " + MessageDistance(focusFromSensor, units) +
           " from the sensor plane is nearer than a " + FormatGeneral(focalLengthMm) +
           " mm lens focuses: at least " + MessageDistance(shortest, units);
}

std::string SensorPointProblem(double pointFromSensor, double focusFromSensor, double focalLength,
                               double focalLengthMm, DistanceUnits units) {
    const double lensPlace = LensToSensor(FocusFromLens(focusFromSensor, focalLength), focalLength);
    if (pointFromSensor - lensPlace > 0) return {};
    return "'" + FormatShortest(pointFromSensor) + "' is not in front of the lens: a " +
           FormatGeneral(focalLengthMm) + " mm lens focused at " +
           MessageDistance(focusFromSensor, units) + " from the sensor plane stands " +
           MessageDistance(lensPlace, units) + " in front of it";
}
