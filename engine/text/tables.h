// The fixed tables the chart is built from: f-numbers and subject distances (feet).
// The dialog fills its lists from them in table order, so a list position is a table index.
#pragma once

#include <string>

// f-numbers offered for the first and last row of a chart.
class FStopTable {
public:
    static constexpr int COUNT = 15;
    static constexpr int DEFAULT_FIRST_INDEX = 4;  // f/4
    static constexpr int DEFAULT_LAST_INDEX = 10;  // f/32

    static bool IsValidIndex(int index) { return index >= 0 && index < COUNT; }
    // The f-number at a valid index.
    static double At(int index);
    // The list text of an entry: "f/" and the value as "%g" gives it (f/1.4, f/11, f/128).
    static std::string Label(int index);
};

// Subject distances in feet offered for the first and last column of a chart.
class DistanceTable {
public:
    static constexpr int COUNT = 26;
    static constexpr int DEFAULT_FIRST_INDEX = 8;   // 2 ft
    static constexpr int DEFAULT_LAST_INDEX = 16;   // 50 ft

    static bool IsValidIndex(int index) { return index >= 0 && index < COUNT; }
    // The distance at a valid index.
    static double At(int index);
    // The list text of an entry: the value as "%g" gives it (0.15, 2, 1000).
    static std::string Label(int index);
};

// The f-number marks of a lens's aperture ring or a camera's display, in full, half or third
// stops. Each mark's value is the decimal as marked (5.6, 6.3: the nearest doubles), not a power
// of the square root of two, so a typed f-number equal to a mark gives that mark's chart row.
// The full series is FStopTable's.
enum class StopSeries { Full, Half, Third };

class FNumberMarks {
public:
    static int Count(StopSeries series);
    static bool IsValidIndex(StopSeries series, int index) {
        return index >= 0 && index < Count(series);
    }
    // The mark at a valid index.
    static double At(StopSeries series, int index);
    // "f/" and the value as "%g" gives it (f/6.3, f/108).
    static std::string Label(StopSeries series, int index);
    // The index of f/4 and of f/32, the dialog's default rows, in the series.
    static int DefaultFirstIndex(StopSeries series);
    static int DefaultLastIndex(StopSeries series);
};
