#include "chart_kit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "coc_from_text.h"
#include "distance_text.h"
#include "dof_formulas.h"
#include "line_end.h"
#include "number_text.h"
#include "sensor_plane.h"
#include "tables.h"

namespace {

constexpr std::size_t HEADING_WIDTH = 9;
constexpr std::size_t STOP_WIDTH = 3;
constexpr std::size_t CELL_WIDTH = 9;
constexpr std::size_t HYPERFOCAL_WIDTH = 6;
// The heading line's labels end this far left of their column's cells (the hyperfocal column's
// heading "hyper" ends with its values): the width of the f-number column.
constexpr std::size_t HEADING_SHIFT = STOP_WIDTH;

constexpr std::string_view CSV_HEADER =
    "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal";
constexpr std::string_view CSV_DIFFRACTION_HEADER = ",past_diffraction_limit";
constexpr std::string_view CSV_FROM_HEADER = ",from";
constexpr std::string_view CSV_FROM_SENSOR = ",sensor";
constexpr char DIFFRACTION_MARK = '*';

// Appends the text right-aligned in a field of the given width (filled with spaces on the
// left); a longer text is written whole.
void AppendField(std::string& line, std::string_view text, std::size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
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

// The limits of one cell. From the lens, the chart's. From the sensor, the column's distance is
// the lens's u (FocusFromLens), the chart's limits are taken at u, and each is moved by the
// lens's place v in front of the sensor (LensToSensor): near + v, far + v. A limit that reads
// "inf" (a far limit at or below zero, or infinite; a negative near limit) is left as it is, so
// that it still does: v added to a small negative far limit would make it a finite distance.
FocusLimits CellLimits(const LensInUnits& lens, double fNumber, double distance,
                       bool fromSensor) {
    if (!fromSensor) {
        return ComputeFocusLimits(lens.focalLength, lens.circleOfConfusion, fNumber, distance);
    }
    const double focus = FocusFromLens(distance, lens.focalLength);
    FocusLimits limits =
        ComputeFocusLimits(lens.focalLength, lens.circleOfConfusion, fNumber, focus);
    const double lensPlace = LensToSensor(focus, lens.focalLength);
    if (limits.nearLimitFt >= 0) limits.nearLimitFt = limits.nearLimitFt + lensPlace;
    if (limits.farLimitFt > 0) limits.farLimitFt = limits.farLimitFt + lensPlace;
    return limits;
}

// A row's hyperfocal distance: from the lens, the chart's H; from the sensor, the focus setting
// H + H f / (H - f).
double RowHyperfocal(const LensInUnits& lens, double fNumber, bool fromSensor) {
    const double hyperfocal = ComputeHyperfocal(lens.focalLength, lens.circleOfConfusion, fNumber);
    return fromSensor ? HyperfocalFromSensor(hyperfocal, lens.focalLength) : hyperfocal;
}

}  // namespace

ChartAxes ChartAxesOf(const ChartKitRequest& request) {
    ChartAxes axes;
    axes.rows = request.fNumbers;
    if (axes.rows.empty()) {
        // Both ranges count up from the first index while it is not above the last: a first
        // index beyond the last gives no rows (or no columns).
        for (int s = request.firstStopIndex; s <= request.lastStopIndex; ++s) {
            const double fNumber = FNumberMarks::At(request.stops, s);
            axes.rows.push_back({fNumber, FormatGeneral(fNumber)});
        }
    }
    axes.columns = request.distances;
    if (axes.columns.empty()) {
        for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
            const double distance = DistanceTable::At(i);
            axes.columns.push_back({distance, FormatGeneral(distance)});
        }
    }
    return axes;
}

bool PastDiffractionLimit(const ChartKitRequest& request, double fNumber) {
    // A limit below the mark by rounding noise alone (the circle of confusion typed as the Airy
    // disk at f/16) is on the mark, whose Airy disk then equals the circle of confusion.
    return request.markDiffraction && fNumber > request.diffractionLimitFNumber &&
           !WithinRoundingNoise(fNumber, request.diffractionLimitFNumber);
}

std::string_view ChartFromLine(const ChartKitRequest& request) {
    return request.fromSensor ? "Distances from the sensor plane" : "";
}

std::string ChartCellText(const ChartKitRequest& request, double focalLengthMm, double fNumber,
                          double distance) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);
    const FocusLimits limits = CellLimits(lens, fNumber, distance, request.fromSensor);
    return FormatFocusLimits(limits.nearLimitFt, limits.farLimitFt);
}

std::string ChartHyperfocalText(const ChartKitRequest& request, double focalLengthMm,
                                double fNumber) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);
    return FormatDistance(RowHyperfocal(lens, fNumber, request.fromSensor), true);
}

namespace {

// One computed text of the chart (a cell or a hyperfocal distance).
struct CellText {
    char text[FOCUS_LIMITS_TEXT_MAX];
    std::uint8_t length;

    std::string_view view() const { return std::string_view(text, length); }
};

// The computed texts of one lens's chart: first every row's cells, then its hyperfocal distance.
struct ChartTexts {
    std::size_t columnCount;
    std::vector<CellText> cells;  // row by row
    std::vector<CellText> hyperfocal;

    const CellText& Cell(std::size_t row, std::size_t column) const {
        return cells[row * columnCount + column];
    }
};

ChartTexts ComputeTexts(const LensInUnits& lens, const ChartAxes& axes, bool fromSensor) {
    ChartTexts texts;
    texts.columnCount = axes.columns.size();
    texts.cells.resize(axes.rows.size() * axes.columns.size());
    texts.hyperfocal.resize(axes.rows.size());
    CellText* cell = texts.cells.data();
    for (std::size_t r = 0; r < axes.rows.size(); ++r) {
        const double fNumber = axes.rows[r].value;
        for (const ChartAxisValue& column : axes.columns) {
            const FocusLimits limits = CellLimits(lens, fNumber, column.value, fromSensor);
            const char* end = WriteFocusLimits(cell->text, limits.nearLimitFt, limits.farLimitFt);
            cell->length = static_cast<std::uint8_t>(end - cell->text);
            ++cell;
        }
        const double hyperfocal = RowHyperfocal(lens, fNumber, fromSensor);
        CellText& text = texts.hyperfocal[r];
        text.length = static_cast<std::uint8_t>(WriteDistance(text.text, hyperfocal, true) - text.text);
    }
    return texts;
}

// The widths of a chart's fields: the f-number column, each distance column, the hyperfocal
// column. The dialog's are fixed; otherwise a field is as wide as its longest text and one
// space more, and never narrower than the dialog's.
struct ChartLayout {
    std::size_t stopWidth = STOP_WIDTH;
    std::vector<std::size_t> columnWidths;
};

ChartLayout LayoutOf(const ChartKitRequest& request, const ChartAxes& axes,
                     const std::vector<std::string>& rowLabels, const ChartTexts& texts) {
    ChartLayout layout;
    layout.columnWidths.assign(axes.columns.size(), CELL_WIDTH);
    if (request.fixedFields) return layout;
    for (const std::string& label : rowLabels) {
        layout.stopWidth = std::max(layout.stopWidth, label.size());
    }
    for (std::size_t c = 0; c < axes.columns.size(); ++c) {
        std::size_t& width = layout.columnWidths[c];
        width = std::max(width, axes.columns[c].label.size() + 1);
        for (std::size_t r = 0; r < axes.rows.size(); ++r) {
            width = std::max(width, texts.Cell(r, c).length + std::size_t{1});
        }
    }
    // The hyperfocal column needs no widening: its texts have at most five characters.
    static_assert(DISTANCE_TEXT_MAX < HYPERFOCAL_WIDTH, "a hyperfocal distance fits its field");
    return layout;
}

// The line under a chart whose rows past the diffraction limit are marked.
void AppendDiffractionLegend(std::string& line, double limitFNumber) {
    line += DIFFRACTION_MARK;
    line += " beyond f/";
    AppendSignificant(line, limitFNumber, 3);
    line += " diffraction blurs more than the circle of confusion allows";
}

void WriteTextChart(const ChartKitRequest& request, const ChartAxes& axes, double focalLengthMm,
                    LineWriter& writer) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);
    const bool metres = request.units == DistanceUnits::Metres;

    std::string line;
    line += "Focal length: ";
    AppendGeneral(line, focalLengthMm);
    line += " mm";
    writer.WriteLine(line);

    // The feet chart keeps the dialog's spelling of this line: its chart file is fixed.
    line += metres ? "Circle of confusion: " : "Circle of confustion: ";
    AppendGeneral(line, request.circleOfConfusionMm);
    line += " mm";
    AppendCircleOfConfusionFrom(line, request.circleOfConfusionFrom);
    writer.WriteLine(line);

    if (metres) {
        line += "Distances in metres";
        writer.WriteLine(line);
    }
    if (request.fromSensor) {
        line += ChartFromLine(request);
        writer.WriteLine(line);
    }
    writer.WriteLine(line);

    std::vector<std::string> rowLabels;
    rowLabels.reserve(axes.rows.size());
    for (const ChartAxisValue& row : axes.rows) {
        rowLabels.push_back(row.label);
        if (PastDiffractionLimit(request, row.value)) rowLabels.back() += DIFFRACTION_MARK;
    }
    const ChartTexts texts = ComputeTexts(lens, axes, request.fromSensor);
    const ChartLayout layout = LayoutOf(request, axes, rowLabels, texts);

    // The heading's first field reaches over the f-number column, less the shift.
    const std::size_t leading = layout.stopWidth - HEADING_SHIFT;
    for (std::size_t c = 0; c < axes.columns.size(); ++c) {
        AppendField(line, axes.columns[c].label, layout.columnWidths[c] + (c == 0 ? leading : 0));
    }
    AppendField(line, "hyper", HEADING_WIDTH + (axes.columns.empty() ? leading : 0));
    writer.WriteLine(line);

    for (std::size_t r = 0; r < axes.rows.size(); ++r) {
        AppendField(line, rowLabels[r], layout.stopWidth);
        for (std::size_t c = 0; c < axes.columns.size(); ++c) {
            AppendField(line, texts.Cell(r, c).view(), layout.columnWidths[c]);
        }
        AppendField(line, texts.hyperfocal[r].view(), HYPERFOCAL_WIDTH);
        writer.WriteLine(line);
    }
    if (request.markDiffraction) {
        AppendDiffractionLegend(line, request.diffractionLimitFNumber);
        writer.WriteLine(line);
    }
}

// The CSV rows of one lens: for each f-number, its rows for every distance, handed over as one
// piece (so a sink that flushes at each piece flushes once per f-number, as the text chart does
// once per line). No label or computed text holds a comma, a quote or a line break (the option
// reading lets none through), so none is quoted.
void WriteCsvRows(const ChartKitRequest& request, const ChartAxes& axes, double focalLengthMm,
                  LineWriter& writer) {
    const LensInUnits lens = ConvertLens(request, focalLengthMm);

    std::string lensFields;  // "50,0.02,feet,"
    AppendGeneral(lensFields, focalLengthMm);
    lensFields += ',';
    AppendGeneral(lensFields, request.circleOfConfusionMm);
    lensFields += request.units == DistanceUnits::Metres ? ",metres," : ",feet,";

    std::string rows;
    for (const ChartAxisValue& row : axes.rows) {
        const double fNumber = row.value;
        const double hyperfocal = RowHyperfocal(lens, fNumber, request.fromSensor);
        char hyperfocalText[DISTANCE_TEXT_MAX];
        const std::size_t hyperfocalLength = static_cast<std::size_t>(
            WriteDistance(hyperfocalText, hyperfocal, true) - hyperfocalText);
        const std::string_view diffraction =
            !request.markDiffraction                   ? ""
            : PastDiffractionLimit(request, fNumber) ? ",yes"
                                                       : ",no";

        rows.clear();
        for (const ChartAxisValue& column : axes.columns) {
            const FocusLimits limits = CellLimits(lens, fNumber, column.value, request.fromSensor);
            // near and far as the cell writes them, with a comma in the place of its '-'
            char limitsText[FOCUS_LIMITS_TEXT_MAX];
            char* end = WriteDistance(limitsText, limits.nearLimitFt, false);
            *end++ = ',';
            end = WriteDistance(end, limits.farLimitFt, false);

            rows += lensFields;
            rows += row.label;
            rows += ',';
            rows += column.label;
            rows += ',';
            rows.append(limitsText, static_cast<std::size_t>(end - limitsText));
            rows += ',';
            rows.append(hyperfocalText, hyperfocalLength);
            rows += diffraction;
            if (request.fromSensor) rows += CSV_FROM_SENSOR;
            rows += LINE_END;
        }
        if (!rows.empty()) writer.Write(rows);
    }
}

bool IsValidRequest(const ChartKitRequest& request) {
    const bool distancesValid = !request.distances.empty() ||
                                (DistanceTable::IsValidIndex(request.firstDistanceIndex) &&
                                 DistanceTable::IsValidIndex(request.lastDistanceIndex));
    const bool stopsValid = !request.fNumbers.empty() ||
                            (FNumberMarks::IsValidIndex(request.stops, request.firstStopIndex) &&
                             FNumberMarks::IsValidIndex(request.stops, request.lastStopIndex));
    return !request.focalLengthsMm.empty() && distancesValid && stopsValid;
}

}  // namespace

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
    const ChartAxes axes = ChartAxesOf(request);
    LineWriter writer(sink);
    if (request.format == ChartFormat::Csv) {
        std::string header(CSV_HEADER);
        if (request.markDiffraction) header += CSV_DIFFRACTION_HEADER;
        if (request.fromSensor) header += CSV_FROM_HEADER;
        writer.WriteLine(header);
        for (const double focalLengthMm : request.focalLengthsMm) {
            WriteCsvRows(request, axes, focalLengthMm, writer);
            if (!writer.ok()) break;
        }
        return writer.ok();
    }
    bool first = true;
    for (const double focalLengthMm : request.focalLengthsMm) {
        if (!first) writer.Write(LINE_END);  // one empty line between two charts
        first = false;
        WriteTextChart(request, axes, focalLengthMm, writer);
        if (!writer.ok()) break;
    }
    return writer.ok();
}
