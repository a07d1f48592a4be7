#include "chart_file.h"

#include <cstdio>
#include <string>

#include "distance_text.h"
#include "focus.h"
#include "number_text.h"
#include "shell_open.h"
#include "tables.h"

namespace {

constexpr int HEADING_WIDTH = 9;
constexpr int STOP_WIDTH = 3;
constexpr int CELL_WIDTH = 9;
constexpr int HYPERFOCAL_WIDTH = 6;

// Appends an item with `appendItem` and right-aligns it in a field of the given width by
// putting spaces before it; a longer item is written whole. The item is written straight into
// the line, so a chart builds no temporary strings.
template <typename AppendItem>
void AppendField(std::string& line, int width, AppendItem appendItem) {
    const std::size_t start = line.size();
    appendItem(line);
    const int fill = width - static_cast<int>(line.size() - start);
    if (fill > 0) line.insert(start, static_cast<std::size_t>(fill), ' ');
}

// Writes one line with its CR LF end and flushes it, so that a viewer reading the file while it
// is still open sees every finished line.
class ChartLineWriter {
public:
    explicit ChartLineWriter(std::FILE* file) : file_(file) {}

    void WriteLine(std::string& line) {
        line += "\r\n";
        if (ok_) {
            ok_ = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                  std::fflush(file_) == 0;
        }
        line.clear();
    }

    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

bool IsValidRequest(const ChartRequest& request) {
    return DistanceTable::IsValidIndex(request.firstDistanceIndex) &&
           DistanceTable::IsValidIndex(request.lastDistanceIndex) &&
           FStopTable::IsValidIndex(request.firstStopIndex) &&
           FStopTable::IsValidIndex(request.lastStopIndex);
}

void WriteLines(const ChartRequest& request, ChartLineWriter& writer) {
    const double focalLengthFt = MillimetresToFeet(request.focalLengthMm);
    const double circleOfConfusionFt = MillimetresToFeet(request.circleOfConfusionMm);

    std::string line;
    line += "Focal length: ";
    AppendGeneral(line, request.focalLengthMm);
    line += " mm";
    writer.WriteLine(line);

    line += "Circle of confustion: ";
    AppendGeneral(line, request.circleOfConfusionMm);
    line += " mm";
    writer.WriteLine(line);

    writer.WriteLine(line);

    // Both ranges count up from the first index while it is not above the last: a first index
    // beyond the last gives no columns or no rows.
    for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
        AppendField(line, HEADING_WIDTH,
                    [&](std::string& out) { AppendGeneral(out, DistanceTable::At(i)); });
    }
    AppendField(line, HEADING_WIDTH, [](std::string& out) { out += "hyper"; });
    writer.WriteLine(line);

    for (int s = request.firstStopIndex; s <= request.lastStopIndex; ++s) {
        const double fNumber = FStopTable::At(s);
        AppendField(line, STOP_WIDTH, [&](std::string& out) { AppendGeneral(out, fNumber); });
        for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
            const FocusLimits limits = ComputeFocusLimits(focalLengthFt, circleOfConfusionFt,
                                                          fNumber, DistanceTable::At(i));
            AppendField(line, CELL_WIDTH, [&](std::string& out) {
                AppendFocusLimits(out, limits.nearLimitFt, limits.farLimitFt);
            });
        }
        const double hyperfocalFt = ComputeHyperfocal(focalLengthFt, circleOfConfusionFt, fNumber);
        AppendField(line, HYPERFOCAL_WIDTH,
                    [&](std::string& out) { AppendDistance(out, hyperfocalFt, true); });
        writer.WriteLine(line);
    }
}

}  // namespace

bool WriteChart(const ChartRequest& request) {
    return WriteChart(request, OpenWithDefaultViewer);
}

bool WriteChart(const ChartRequest& request, const ChartOpener& openChart) {
    // An index outside its table would read past the table: refuse before touching the file.
    if (!IsValidRequest(request)) return false;

    // Binary mode: the CR LF line ends are written as such on every platform. The C library
    // opens the file shared for reading and writing, so a viewer can read it while it is open.
    std::FILE* file = std::fopen(CHART_FILE_NAME, "wb");
    if (file == nullptr) return false;  // an existing file is left as it was

    ChartLineWriter writer(file);
    WriteLines(request, writer);
    // A chart that was not written completely is not shown as if it were new.
    if (writer.ok() && openChart) openChart(CHART_FILE_NAME);
    const bool closed = std::fclose(file) == 0;
    return writer.ok() && closed;
}
