#include "chart_file.h"

#include <cstdio>

#include "chart_kit.h"
#include "tables.h"

namespace {

bool IsValidRequest(const ChartRequest& request) {
    return DistanceTable::IsValidIndex(request.firstDistanceIndex) &&
           DistanceTable::IsValidIndex(request.lastDistanceIndex) &&
           FStopTable::IsValidIndex(request.firstStopIndex) &&
           FStopTable::IsValidIndex(request.lastStopIndex);
}

}  // namespace

bool WriteChart(const ChartRequest& request, const ChartOpener& openChart) {
    // An index outside its table would read past the table: refuse before touching the file.
    if (!IsValidRequest(request)) return false;

    // Binary mode: the CR LF line ends are written as such on every platform. The C library
    // opens the file shared for reading and writing, so a viewer can read it while it is open.
    std::FILE* file = std::fopen(CHART_FILE_NAME, "wb");
    if (file == nullptr) return false;  // an existing file is left as it was

    const bool written = WriteChartText(request, file);
    // A chart that was not written completely is not shown as if it were new.
    if (written && openChart) openChart(CHART_FILE_NAME);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool WriteChartText(const ChartRequest& request, std::FILE* out) {
    // The dialog's chart is the kit's chart of one lens in feet.
    ChartKitRequest kit;
    kit.focalLengthsMm.push_back(request.focalLengthMm);
    kit.circleOfConfusionMm = request.circleOfConfusionMm;
    kit.units = DistanceUnits::Feet;
    kit.firstDistanceIndex = request.firstDistanceIndex;
    kit.lastDistanceIndex = request.lastDistanceIndex;
    kit.firstStopIndex = request.firstStopIndex;
    kit.lastStopIndex = request.lastStopIndex;
    kit.format = ChartFormat::Text;
    kit.fixedFields = true;  // the chart file's layout, as it has always been
    FileChartSink sink(out);
    return WriteChartKit(kit, sink);
}
