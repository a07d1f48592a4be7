/*
 * Serves f-numbers and distances from constant arrays, and builds their list texts through
 * FormatGeneral. FNumberMarks picks an array by stop series through one lookup table, whose
 * full-stop row reuses FStopTable's array and defaults. Lookups don't check the index, so callers
 * must pass a valid one.
 */
#include "tables.h"

#include <cstddef>

#include "number_text.h"

namespace {

// 1.4, 2.8 and 5.6 are the doubles nearest to those decimals, as written; the rest are exact.
constexpr double F_STOPS[FStopTable::COUNT] = {
    1, 1.4, 2, 2.8, 4, 5.6, 8, 11, 16, 22, 32, 45, 64, 90, 128,
};

// COUNT fixes the size: with fewer values the array still compiles and ends in zeros, so change
// both together.
constexpr double DISTANCES_FT[DistanceTable::COUNT] = {
    0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10,
    15, 20, 30, 50, 70, 100, 150, 200, 250, 300, 500, 700, 1000,
};

// Half and third stops as lenses and cameras mark them.
constexpr double HALF_STOPS[] = {
    1, 1.2, 1.4, 1.7, 2, 2.4, 2.8, 3.3, 4, 4.8, 5.6, 6.7, 8, 9.5, 11,
    13, 16, 19, 22, 27, 32, 38, 45, 54, 64, 76, 90, 108, 128,
};
constexpr double THIRD_STOPS[] = {
    1, 1.1, 1.2, 1.4, 1.6, 1.8, 2, 2.2, 2.5, 2.8, 3.2, 3.5, 4, 4.5, 5,
    5.6, 6.3, 7.1, 8, 9, 10, 11, 13, 14, 16, 18, 20, 22, 25, 29,
    32, 36, 40, 45, 51, 57, 64, 72, 81, 90, 102, 114, 128,
};

struct Series {
    const double* values;
    int count;
    int defaultFirst;  // f/4
    int defaultLast;   // f/32
};

template <std::size_t N>
constexpr int Size(const double (&)[N]) { return static_cast<int>(N); }

// Rows follow the order of StopSeries, whose value is the subscript in Of. The default indices are
// positions: inserting a mark before f/4 in HALF_STOPS moves f/4 from 8 to 9 and f/32 from 20 to
// 21.
constexpr Series SERIES[] = {
    {F_STOPS, FStopTable::COUNT, FStopTable::DEFAULT_FIRST_INDEX, FStopTable::DEFAULT_LAST_INDEX},
    {HALF_STOPS, Size(HALF_STOPS), 8, 20},
    {THIRD_STOPS, Size(THIRD_STOPS), 12, 30},
};

const Series& Of(StopSeries series) { return SERIES[static_cast<int>(series)]; }

}  // namespace

double FStopTable::At(int index) { return F_STOPS[index]; }

std::string FStopTable::Label(int index) { return "f/" + FormatGeneral(F_STOPS[index]); }

double DistanceTable::At(int index) { return DISTANCES_FT[index]; }

std::string DistanceTable::Label(int index) { return FormatGeneral(DISTANCES_FT[index]); }

int FNumberMarks::Count(StopSeries series) { return Of(series).count; }

double FNumberMarks::At(StopSeries series, int index) { return Of(series).values[index]; }

std::string FNumberMarks::Label(StopSeries series, int index) {
    return "f/" + FormatGeneral(At(series, index));
}

int FNumberMarks::DefaultFirstIndex(StopSeries series) { return Of(series).defaultFirst; }

int FNumberMarks::DefaultLastIndex(StopSeries series) { return Of(series).defaultLast; }
