#include "chart_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "distance_text.h"
#include "focus.h"
#include "number_text.h"
#include "tables.h"

namespace {

constexpr std::size_t HEADING_WIDTH = 9;
constexpr std::size_t STOP_WIDTH = 3;
constexpr std::size_t CELL_WIDTH = 9;
constexpr std::size_t HYPERFOCAL_WIDTH = 6;

// Appends the text right-aligned in a field of the given width (filled with spaces on the
// left); a longer text is written whole.
void AppendField(std::string& line, std::string_view text, std::size_t width) {
    const std::size_t length = text.size();
    if (length >= width) {
        line.append(text);
        return;
    }
    char field[CELL_WIDTH];
    static_assert(HEADING_WIDTH <= CELL_WIDTH && STOP_WIDTH <= CELL_WIDTH &&
                  HYPERFOCAL_WIDTH <= CELL_WIDTH, "every field fits the buffer");
    std::memset(field, ' ', width - length);
    std::memcpy(field + (width - length), text.data(), length);
    line.append(field, width);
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
    std::string item;  // a number in general form, reused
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
        item.clear();
        AppendGeneral(item, DistanceTable::At(i));
        AppendField(line, item, HEADING_WIDTH);
    }
    AppendField(line, "hyper", HEADING_WIDTH);
    writer.WriteLine(line);

    for (int s = request.firstStopIndex; s <= request.lastStopIndex; ++s) {
        const double fNumber = FStopTable::At(s);
        item.clear();
        AppendGeneral(item, fNumber);
        AppendField(line, item, STOP_WIDTH);
        for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
            const FocusLimits limits = ComputeFocusLimits(focalLengthFt, circleOfConfusionFt,
                                                          fNumber, DistanceTable::At(i));
            char cell[FOCUS_LIMITS_TEXT_MAX];
            const char* end = WriteFocusLimits(cell, limits.nearLimitFt, limits.farLimitFt);
            AppendField(line, std::string_view(cell, static_cast<std::size_t>(end - cell)), CELL_WIDTH);
        }
        const double hyperfocalFt = ComputeHyperfocal(focalLengthFt, circleOfConfusionFt, fNumber);
        char hyperfocal[DISTANCE_TEXT_MAX];
        const char* end = WriteDistance(hyperfocal, hyperfocalFt, true);
        AppendField(line, std::string_view(hyperfocal, static_cast<std::size_t>(end - hyperfocal)),
                    HYPERFOCAL_WIDTH);
        writer.WriteLine(line);
    }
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
    if (!IsValidRequest(request)) return false;
    ChartLineWriter writer(out);
    WriteLines(request, writer);
    return writer.ok();
}
