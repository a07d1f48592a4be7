#include "tables.h"

#include "number_text.h"

namespace {

// 1.4, 2.8 and 5.6 are the doubles nearest to those decimals, as written; the rest are exact.
constexpr double F_STOPS[FStopTable::COUNT] = {
    1, 1.4, 2, 2.8, 4, 5.6, 8, 11, 16, 22, 32, 45, 64, 90, 128,
};

constexpr double DISTANCES_FT[DistanceTable::COUNT] = {
    0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10,
    15, 20, 30, 50, 70, 100, 150, 200, 250, 300, 500, 700, 1000,
};

}  // namespace

double FStopTable::At(int index) { return F_STOPS[index]; }

std::string FStopTable::Label(int index) { return "f/" + FormatGeneral(F_STOPS[index]); }

double DistanceTable::At(int index) { return DISTANCES_FT[index]; }

std::string DistanceTable::Label(int index) { return FormatGeneral(DISTANCES_FT[index]); }
