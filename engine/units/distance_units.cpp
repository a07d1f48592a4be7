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
