// The chart file: "DepthOfFieldChart.txt" in the working directory, ASCII with CR LF line ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// What the create-chart command asks for. WriteChart checks the indices itself; the two numbers
// have passed ValidateChartRequest. A first index above its last index gives an empty range.
struct ChartRequest {
    double focalLengthMm;
    double circleOfConfusionMm;
    std::int32_t firstDistanceIndex;
    std::int32_t lastDistanceIndex;
    std::int32_t firstStopIndex;
    std::int32_t lastStopIndex;
};

// The chart's file name, relative to the working directory.
inline constexpr const char CHART_FILE_NAME[] = "DepthOfFieldChart.txt";

// Shows the chart to the user. Called with the relative file name while the file is still open
// and every line of it has been flushed, so a viewer that starts at once reads the whole chart.
using ChartOpener = std::function<void(const char* fileName)>;

// Writes the chart for the request, replacing any earlier file, hands it to the system's "open"
// action (the user's text viewer) and closes it. Returns false, with nothing opened, when an
// index lies outside its table, the file cannot be opened for writing (an existing file is then
// left as it was) or a write fails.
bool WriteChart(const ChartRequest& request);

// The same with the "open" action replaced, for tests and benchmarks.
bool WriteChart(const ChartRequest& request, const ChartOpener& openChart);

// Writes the chart's lines to a stream already open for writing in binary mode, each line with
// its CR LF end and flushed as it ends: the bytes of the chart file. Writing stops at the first
// failed write. Returns false, having written nothing, when an index lies outside its table,
// and false when a write fails. WriteChart and the command-line program both write through it.
bool WriteChartText(const ChartRequest& request, std::FILE* out);
