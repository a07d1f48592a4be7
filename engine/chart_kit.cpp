#include "chart_kit.h"

#include <cstddef>
#include <cstring>

#include "distance_text.h"
#include "focus.h"
#include "number_text.h"
#include "tables.h"

namespace {

constexpr std::size_t HEADING_WIDTH = 9;
constexpr std::size_t STOP_WIDTH = 3;
constexpr std::size_t CELL_WIDTH = 9;
constexpr std::size_t HYPERFOCAL_WIDTH = 6;

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view CSV_HEADER =
    "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal\r\n";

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

// Hands whole lines to the sink; after a refused write nothing more is handed over.
class LineWriter {
public:
    explicit LineWriter(ChartSink& sink) : sink_(sink) {}

    // Ends the line with CR LF, writes it and empties it for the next one.
    void WriteLine(std::string& line) {
        line += LINE_END;
        Write(line);
        line.clear();
    }

    void Write(std::string_view bytes) {
        if (ok_) ok_ = sink_.Write(bytes);
    }

    bool ok() const { return ok_; }

private:
    ChartSink& sink_;
    bool ok_ = true;
};

// The chart's lengths for one lens, in its unit.
struct LensInUnits {
    double focalLength;
    double circleOfConfusion;
};

LensInUnits ConvertLens(const ChartKitRequest& request, double focalLengthMm) {
    // The focal length first, then the circle of confusion, as the dialog's chart has it.
    const double focalLength = InChartUnits(focalLengthMm, request.units);
    const double circleOfConfusion = InChartUnits(request.circleOfConfusionMm, request.units);
    return {focalLength, circleOfConfusion};
}

void WriteTextChart(const ChartKitRequest& request, double focalLengthMm, LineWriter& writer) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);
    const bool metres = request.units == DistanceUnits::Metres;

    std::string line;
    std::string item;  // a number in general form, reused
    line += "Focal length: ";
    AppendGeneral(line, focalLengthMm);
    line += " mm";
    writer.WriteLine(line);

    // The feet chart keeps the dialog's spelling of this line: its chart file is fixed.
    line += metres ? "Circle of confusion: " : "Circle of confustion: ";
    AppendGeneral(line, request.circleOfConfusionMm);
    line += " mm";
    writer.WriteLine(line);

    if (metres) {
        line += "Distances in metres";
        writer.WriteLine(line);
    }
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
            const FocusLimits limits = ComputeFocusLimits(lens.focalLength, lens.circleOfConfusion,
                                                          fNumber, DistanceTable::At(i));
            char cell[FOCUS_LIMITS_TEXT_MAX];
            const char* end = WriteFocusLimits(cell, limits.nearLimitFt, limits.farLimitFt);
            AppendField(line, std::string_view(cell, static_cast<std::size_t>(end - cell)), CELL_WIDTH);
        }
        const double hyperfocal =
            ComputeHyperfocal(lens.focalLength, lens.circleOfConfusion, fNumber);
        char hyperfocalText[DISTANCE_TEXT_MAX];
        const char* end = WriteDistance(hyperfocalText, hyperfocal, true);
        AppendField(line,
                    std::string_view(hyperfocalText, static_cast<std::size_t>(end - hyperfocalText)),
                    HYPERFOCAL_WIDTH);
        writer.WriteLine(line);
    }
}

// The CSV rows of one lens: for each f-number, its rows for every distance, handed over as one
// piece (so a sink that flushes at each piece flushes once per f-number, as the text chart does
// once per line). No field can hold a comma, a quote or a line break, so none is quoted.
void WriteCsvRows(const ChartKitRequest& request, double focalLengthMm,
                  const std::vector<std::string>& distanceLabels, LineWriter& writer) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);

    std::string lensFields;  // "50,0.02,feet,"
    AppendGeneral(lensFields, focalLengthMm);
    lensFields += ',';
    AppendGeneral(lensFields, request.circleOfConfusionMm);
    lensFields += request.units == DistanceUnits::Metres ? ",metres," : ",feet,";

    std::string rows;
    std::string stopLabel;
    for (int s = request.firstStopIndex; s <= request.lastStopIndex; ++s) {
        const double fNumber = FStopTable::At(s);
        stopLabel.clear();
        AppendGeneral(stopLabel, fNumber);
        stopLabel += ',';

        const double hyperfocal =
            ComputeHyperfocal(lens.focalLength, lens.circleOfConfusion, fNumber);
        char hyperfocalText[DISTANCE_TEXT_MAX];
        const std::size_t hyperfocalLength = static_cast<std::size_t>(
            WriteDistance(hyperfocalText, hyperfocal, true) - hyperfocalText);

        rows.clear();
        for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
            const FocusLimits limits = ComputeFocusLimits(lens.focalLength, lens.circleOfConfusion,
                                                          fNumber, DistanceTable::At(i));
            // near and far as the cell writes them, with a comma in the place of its '-'
            char limitsText[FOCUS_LIMITS_TEXT_MAX];
            char* end = WriteDistance(limitsText, limits.nearLimitFt, false);
            *end++ = ',';
            end = WriteDistance(end, limits.farLimitFt, false);

            rows += lensFields;
            rows += stopLabel;
            rows += distanceLabels[static_cast<std::size_t>(i - request.firstDistanceIndex)];
            rows += ',';
            rows.append(limitsText, static_cast<std::size_t>(end - limitsText));
            rows += ',';
            rows.append(hyperfocalText, hyperfocalLength);
            rows += LINE_END;
        }
        if (!rows.empty()) writer.Write(rows);
    }
}

bool IsValidRequest(const ChartKitRequest& request) {
    return !request.focalLengthsMm.empty() &&
           DistanceTable::IsValidIndex(request.firstDistanceIndex) &&
           DistanceTable::IsValidIndex(request.lastDistanceIndex) &&
           FStopTable::IsValidIndex(request.firstStopIndex) &&
           FStopTable::IsValidIndex(request.lastStopIndex);
}

}  // namespace

double InChartUnits(double lengthMm, DistanceUnits units) {
    return units == DistanceUnits::Metres ? MillimetresToMetres(lengthMm)
                                          : MillimetresToFeet(lengthMm);
}

double MillimetresPerChartUnit(DistanceUnits units) {
    return units == DistanceUnits::Metres ? MM_PER_METRE : MM_PER_FOOT;
}

bool FileChartSink::Write(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
           std::fflush(file_) == 0;
}

bool StringChartSink::Write(std::string_view bytes) {
    text_.append(bytes);
    return true;
}

bool WriteChartKit(const ChartKitRequest& request, ChartSink& sink) {
    if (!IsValidRequest(request)) return false;
    LineWriter writer(sink);
    if (request.format == ChartFormat::Csv) {
        writer.Write(CSV_HEADER);
        std::vector<std::string> distanceLabels;
        for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
            distanceLabels.emplace_back();
            AppendGeneral(distanceLabels.back(), DistanceTable::At(i));
        }
        for (const double focalLengthMm : request.focalLengthsMm) {
            WriteCsvRows(request, focalLengthMm, distanceLabels, writer);
            if (!writer.ok()) break;
        }
        return writer.ok();
    }
    bool first = true;
    for (const double focalLengthMm : request.focalLengthsMm) {
        if (!first) writer.Write(LINE_END);  // one empty line between two charts
        first = false;
        WriteTextChart(request, focalLengthMm, writer);
        if (!writer.ok()) break;
    }
    return writer.ok();
}
