// The units that distances are measured and written in, and the conversion of a length in
// millimetres (a focal length, a circle of confusion) into them. Everything that measures a
// distance stands on this file, so it holds nothing else. Every conversion is one IEEE division,
// the same bits in every build.
#pragma once

enum class DistanceUnits { Feet, Metres };
// The units of the depth-of-field answers and the scene's: feet-and-inches computes in feet and
// writes 5' 2".
enum class AnswerUnits { Feet, Metres, FeetInches };

// Millimetres per foot: the double product 25.4 * 12, one unit in the last place below the double
// nearest to 304.8. The last bit shows in printed charts, so it is spelled out exactly.
inline constexpr double MM_PER_FOOT = 0x1.30CCCCCCCCCCCp+8;  // 304.79999999999995

// A length in millimetres as feet: a true division, never a multiplication by a reciprocal.
double MillimetresToFeet(double lengthMm);

// A length in millimetres as metres: a true division by 1000. (Multiplying by 0.001, which is
// not exactly a thousandth, gives a different last bit for many lengths, 9 mm among them.)
inline constexpr double MM_PER_METRE = 1000;
double MillimetresToMetres(double lengthMm);

// A length in millimetres in the chart's unit: one IEEE division (MillimetresToFeet or
// MillimetresToMetres), as every chart converts its lens.
double InChartUnits(double lengthMm, DistanceUnits units);
// The millimetres in one unit: MM_PER_FOOT or MM_PER_METRE.
double MillimetresPerChartUnit(DistanceUnits units);

// A foot is 0.3048 m exactly (the double nearest to it).
inline constexpr double METRES_PER_FOOT = 0.3048;
// A distance in other units, for a field whose units change: one IEEE division by
// METRES_PER_FOOT (metres to feet) or one multiplication (feet to metres); feet and inches are
// feet; the same units give the distance unchanged.
double ConvertedDistance(double distance, AnswerUnits from, AnswerUnits to);
