/*
 * Scales lengths by a single division or multiplication. Whichever unit is not Metres is handled
 * as feet, so AnswerUnits::FeetInches follows the feet branch.
 */
#include "distance_units.h"

double MillimetresToFeet(double lengthMm) { return lengthMm / MM_PER_FOOT; }

double MillimetresToMetres(double lengthMm) { return lengthMm / MM_PER_METRE; }

double InChartUnits(double lengthMm, DistanceUnits units) {
    return units == DistanceUnits::Metres ? MillimetresToMetres(lengthMm)
                                          : MillimetresToFeet(lengthMm);
}

double MillimetresPerChartUnit(DistanceUnits units) {
    return units == DistanceUnits::Metres ? MM_PER_METRE : MM_PER_FOOT;
}

double ConvertedDistance(double distance, AnswerUnits from, AnswerUnits to) {
    const bool fromMetres = from == AnswerUnits::Metres;
    const bool toMetres = to == AnswerUnits::Metres;
    if (fromMetres && !toMetres) return distance / METRES_PER_FOOT;
    if (!fromMetres && toMetres) return distance * METRES_PER_FOOT;
    // Feet to FeetInches ends here as well, because fromMetres and toMetres are both false.
    return distance;
}
