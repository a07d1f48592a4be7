// Charts for a kit of lenses: one request that every front end builds (the command line, the
// web page), and one writer that hands the bytes to a sink. Feet, one lens and the text form
// give exactly the dialog's chart file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "distance_units.h"
#include "tables.h"

enum class ChartFormat { Text, Csv };

// A row or a column of a chart: the f-number or distance it is computed with, and the label it
// shows (in the text chart's first column or heading line, and in the CSV rows).
struct ChartAxisValue {
    double value;
    std::string label;  // "5.6", "4.2": without "f/"
};

// The numbers have passed the request checks (positive and finite, within the ranges that the
// option reading states). A first index above its last gives an empty range, as in the dialog.
struct ChartKitRequest {
    std::vector<double> focalLengthsMm;  // one chart per lens, in this order
    double circleOfConfusionMm = 0.02;
    // What the circle of confusion comes from, when a sentence says it better than the number
    // alone ("a print 203.2 x 254 mm of 36 x 24 mm seen from 250 mm, 5 lp/mm"); empty: the
    // number says it all, and nothing is written about it.
    std::string circleOfConfusionFrom;
    DistanceUnits units = DistanceUnits::Feet;
    std::int32_t firstDistanceIndex = 0;  // in DistanceTable
    std::int32_t lastDistanceIndex = 0;
    std::int32_t firstStopIndex = 0;      // in the series of marks `stops`
    std::int32_t lastStopIndex = 0;
    ChartFormat format = ChartFormat::Text;
    StopSeries stops = StopSeries::Full;
    // Typed values, when given: the rows (f-numbers) or the columns (distances) in this order, in
    // place of the index range. A typed value equal to a mark or label gives that mark's cells.
    std::vector<ChartAxisValue> fNumbers;
    std::vector<ChartAxisValue> distances;
    // The dialog's chart file has fields of fixed width, even where a text fills its field and
    // touches its neighbour ("700-7001000-1000"). Otherwise a column (and the f-number column)
    // widens where one of its texts would touch the field before it, so that at least one space
    // always parts two fields; a chart that needs no widening is the same either way.
    bool fixedFields = false;
    // Marks the rows whose f-number lies beyond `diffractionLimitFNumber` (where diffraction
    // blurs more than the circle of confusion allows; an f-number on it but for rounding noise,
    // WithinRoundingNoise, is not beyond) with a '*' after the f-number, and adds a line that
    // says so under each chart; in CSV, a last column "past_diffraction_limit" holds
    // "yes" or "no". Off unless asked for.
    bool markDiffraction = false;
    double diffractionLimitFNumber = 0;
    // The columns' distances, and the limits written, measured from the sensor plane (each
    // column at least four focal lengths away): a column's D is the lens's u = FocusFromLens(D),
    // each cell the chart's limits at u plus the lens's place v in front of the sensor (a limit
    // that reads "inf" stays so), the hyperfocal column the focus setting H + H f / (H - f)
    // (sensor_plane.h). The text chart says so in a header line ("Distances from the sensor
    // plane"), the CSV in a last column "from" ("sensor"). Off: from the lens, as the dialog.
    bool fromSensor = false;
};

// Where the chart's bytes go. The writer hands over whole lines (a text chart's line with its
// CR LF; for CSV, the rows of one f-number), so a sink that flushes at each call shows a reader
// only finished lines.
class ChartSink {
public:
    virtual ~ChartSink() = default;
    // Takes the bytes; false stops the writing.
    virtual bool Write(std::string_view bytes) = 0;
};

// A stream open for writing in binary mode: each call is written and flushed, as the chart file
// is. After a failure nothing more is written.
class FileChartSink final : public ChartSink {
public:
    explicit FileChartSink(std::FILE* file) : file_(file) {}
    bool Write(std::string_view bytes) override;

private:
    std::FILE* file_;
};

// Appends everything to a string.
class StringChartSink final : public ChartSink {
public:
    bool Write(std::string_view bytes) override;
    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

private:
    std::string text_;
};

// Writes the charts of the request to the sink:
//  - Text: one chart per lens, in the request's order, separated by one empty line (CR LF).
//    Feet, marks of the full series and fixed fields: the dialog's chart, byte for byte. Metres: the lengths in mm divided by 1000, the
//    distances read as metres, the same arithmetic and text, and a header of four lines
//    ("Focal length: 50 mm", "Circle of confusion: 0.02 mm", "Distances in metres", "").
//  - Csv: RFC 4180 with CR LF line ends, the header line
//    "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal", then one row per
//    lens, f-number and distance in chart order, each field the text the chart shows.
//  - From the sensor (fromSensor), a header line "Distances from the sensor plane" after the
//    lens's lines (and the metres' line), and in CSV a last column "from".
// Returns false, having written nothing, when the request has no lens or an index lies outside
// its table (for a range that is not replaced by typed values), and false when the sink refuses
// a write (writing stops there).
bool WriteChartKit(const ChartKitRequest& request, ChartSink& sink);

// The chart's rows (f-numbers) and columns (distances) with their labels: the typed values, or
// the request's ranges of marks and of distance labels.
struct ChartAxes {
    std::vector<ChartAxisValue> rows;
    std::vector<ChartAxisValue> columns;
};
ChartAxes ChartAxesOf(const ChartKitRequest& request);

// Whether the row of the f-number is marked as past the diffraction limit.
bool PastDiffractionLimit(const ChartKitRequest& request, double fNumber);

// The text chart's header line that says where the distances are measured from: "Distances
// from the sensor plane" for a chart from the sensor (fromSensor), empty from the lens.
std::string_view ChartFromLine(const ChartKitRequest& request);

// A lens's cell ("12-inf") and a row's hyperfocal distance, the texts its chart shows.
std::string ChartCellText(const ChartKitRequest& request, double focalLengthMm, double fNumber,
                          double distance);
std::string ChartHyperfocalText(const ChartKitRequest& request, double focalLengthMm,
                                double fNumber);
