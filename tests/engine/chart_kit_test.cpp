#include "chart_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_file.h"
#include "distance_text.h"
#include "dof_formulas.h"
#include "sensor_plane.h"
#include "tables.h"
#include "temp_folder.h"

namespace {

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

ChartKitRequest Kit(std::vector<double> focalLengthsMm, double circleOfConfusionMm,
                    DistanceUnits units, int firstDistance, int lastDistance, int firstStop,
                    int lastStop, ChartFormat format = ChartFormat::Text) {
    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengthsMm);
    request.circleOfConfusionMm = circleOfConfusionMm;
    request.units = units;
    request.firstDistanceIndex = firstDistance;
    request.lastDistanceIndex = lastDistance;
    request.firstStopIndex = firstStop;
    request.lastStopIndex = lastStop;
    request.format = format;
    return request;
}

std::string KitText(const ChartKitRequest& request) {
    StringChartSink sink;
    EXPECT_TRUE(WriteChartKit(request, sink));
    return sink.text();
}

// The dialog's chart file for one lens, written through its own writer.
std::string DialogChart(double focalLengthMm, double circleOfConfusionMm, int firstDistance,
                        int lastDistance, int firstStop, int lastStop) {
    TempWorkingFolder folder;
    std::FILE* file = std::fopen("chart.bin", "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_TRUE(WriteChartText({focalLengthMm, circleOfConfusionMm, firstDistance, lastDistance,
                                firstStop, lastStop},
                               file));
    std::fclose(file);
    return ReadFileBytes("chart.bin");
}

constexpr int ALL_DISTANCES_FIRST = 0;
constexpr int ALL_DISTANCES_LAST = DistanceTable::COUNT - 1;
constexpr int ALL_STOPS_FIRST = 0;
constexpr int ALL_STOPS_LAST = FStopTable::COUNT - 1;

// Refuses every write after the first `accepted` ones.
class FailingSink final : public ChartSink {
public:
    explicit FailingSink(int accepted) : accepted_(accepted) {}
    bool Write(std::string_view bytes) override {
        if (accepted_ == 0) {
            ++refused;
            return false;
        }
        --accepted_;
        written.append(bytes);
        return true;
    }
    std::string written;
    int refused = 0;

private:
    int accepted_;
};

}  // namespace

TEST(ChartKit, MetricChartHasItsHeaderAndHandCheckedValues) {
    // 50 mm, 0.03 mm, f/8: hyperfocal 0.05^2 / (8 * 0.00003) + 0.05 = 10.47 m, shown as "10";
    // at 5 m the limits are 0.0125 / (0.0025 +- 0.00024 * 4.95) = 3.39 and 9.53 m.
    const std::string chart =
        KitText(Kit({50}, 0.03, DistanceUnits::Metres, 10, 10, 6, 6));  // 5 m, f/8
    EXPECT_EQ(chart, CrLfLines({
                         "Focal length: 50 mm",
                         "Circle of confusion: 0.03 mm",
                         "Distances in metres",
                         "",
                         "        5    hyper",
                         "  8  3.4-9.5    10",
                     }));
}

TEST(ChartKit, MetresAreMillimetresDividedByAThousand) {
    // 160 mm, 0.03 mm, f/8 at 100 m: the far limit is exactly 1562.5 in decimal arithmetic; the
    // division by 1000 lands just below it ("1562"), a multiplication by 0.001 just above
    // ("1563"). Likewise 6 mm at 0.15 m: 3.7 against 3.8.
    EXPECT_EQ(KitText(Kit({160}, 0.03, DistanceUnits::Metres, 18, 18, 6, 6)),
              CrLfLines({"Focal length: 160 mm", "Circle of confusion: 0.03 mm",
                         "Distances in metres", "", "      100    hyper",
                         "  8  52-1562   107"}));
    const std::string small = KitText(Kit({6}, 0.03, DistanceUnits::Metres, 1, 1, 6, 6));
    EXPECT_NE(small.find("0.1-3.7"), std::string::npos) << small;
}

// From the sensor, each cell is the chart's limits at the lens's distance u plus the lens's place
// v, each one IEEE operation on the chart's doubles; a far limit the formula gives below zero
// still reads "inf", even where it lies nearer zero than v (a 1 mm lens with a 1 mm circle of
// confusion at f/1024: f^2 / (N c) is a millionth of a millimetre).
TEST(ChartKit, FromTheSensorEachLimitIsTheLenssPlusTheLenssPlace) {
    ChartKitRequest request = Kit({50}, 0.03, DistanceUnits::Metres, 0, 0, 0, 0);
    request.fromSensor = true;
    request.distances = {{0.3, "0.3"}, {5, "5"}};
    request.fNumbers = {{8, "8"}, {32, "32"}};
    const double f = 0.05;
    const double c = 0.00003;
    for (const ChartAxisValue& row : request.fNumbers) {
        for (const ChartAxisValue& column : request.distances) {
            const double u = FocusFromLens(column.value, f);
            const double v = LensToSensor(u, f);
            const FocusLimits limits = ComputeFocusLimits(f, c, row.value, u);
            const double far = limits.farLimitFt > 0 ? limits.farLimitFt + v : limits.farLimitFt;
            EXPECT_EQ(ChartCellText(request, 50, row.value, column.value),
                      FormatFocusLimits(limits.nearLimitFt + v, far));
        }
        EXPECT_EQ(ChartHyperfocalText(request, 50, row.value),
                  FormatDistance(HyperfocalFromSensor(ComputeHyperfocal(f, c, row.value), f), true));
    }
    // 0.3 m: 0.2958 to 0.3043 m; 5 m at f/32 reaches past infinity; H 10.52 and 2.68 m.
    EXPECT_EQ(KitText(request), CrLfLines({
                                    "Focal length: 50 mm",
                                    "Circle of confusion: 0.03 mm",
                                    "Distances in metres",
                                    "Distances from the sensor plane",
                                    "",
                                    "      0.3        5    hyper",
                                    "  8  0.3-0.3  3.4-9.4    11",
                                    " 32  0.3-0.3  1.8-inf   2.7",
                                }));

    ChartKitRequest pinhole = Kit({1}, 1, DistanceUnits::Feet, 0, 0, 0, 0);
    pinhole.fromSensor = true;
    pinhole.distances = {{1, "1"}};
    const double pinholeFocus = FocusFromLens(1, 1 / MM_PER_FOOT);
    const FocusLimits raw = ComputeFocusLimits(1 / MM_PER_FOOT, 1 / MM_PER_FOOT, 1024, pinholeFocus);
    ASSERT_LT(raw.farLimitFt, 0);
    ASSERT_GT(raw.farLimitFt + LensToSensor(pinholeFocus, 1 / MM_PER_FOOT), 0);
    EXPECT_EQ(ChartCellText(pinhole, 1, 1024, 1).substr(ChartCellText(pinhole, 1, 1024, 1).find('-')),
              "-inf");

    // Without it, the dialog's chart file, byte for byte (the test below), and no header line.
    request.fromSensor = false;
    EXPECT_EQ(KitText(request).find("sensor"), std::string::npos);
}

TEST(ChartKit, FeetChartOfOneLensIsTheDialogsChart) {
    struct Case {
        double focalLengthMm, circleOfConfusionMm;
        int firstDistance, lastDistance, firstStop, lastStop;
        bool widened;  // a cell fills its field: the kit's chart widens that column
    };
    const Case cases[] = {
        {50, 0.02, 8, 16, 4, 10, false},
        {600, 0.0001, 0, 25, 0, 14, true},  // "1000-1000" in the last column
        {35, 0.03, 16, 8, 4, 10, false},    // a first distance beyond the last: no columns
        {2000, 0.005, 0, 25, 0, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focalLengthMm);
        ChartKitRequest request = Kit({c.focalLengthMm}, c.circleOfConfusionMm,
                                      DistanceUnits::Feet, c.firstDistance, c.lastDistance,
                                      c.firstStop, c.lastStop);
        const std::string dialog = DialogChart(c.focalLengthMm, c.circleOfConfusionMm,
                                               c.firstDistance, c.lastDistance, c.firstStop,
                                               c.lastStop);
        EXPECT_EQ(KitText(request) == dialog, !c.widened);
        request.fixedFields = true;
        EXPECT_EQ(KitText(request), dialog);
    }
}

TEST(ChartKit, SeveralLensesAreSingleChartsJoinedByAnEmptyLine) {
    for (const DistanceUnits units : {DistanceUnits::Feet, DistanceUnits::Metres}) {
        const std::vector<double> lenses = {85, 24, 35.5};
        std::string joined;
        for (const double lens : lenses) {
            if (!joined.empty()) joined += "\r\n";
            joined += KitText(Kit({lens}, 0.02, units, 3, 20, 2, 12));
        }
        EXPECT_EQ(KitText(Kit(lenses, 0.02, units, 3, 20, 2, 12)), joined);
    }
}

TEST(ChartKit, CsvRowsFollowChartOrder) {
    EXPECT_EQ(KitText(Kit({50, 85}, 0.02, DistanceUnits::Feet, 8, 9, 4, 5, ChartFormat::Csv)),
              CrLfLines({
                  "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal",
                  "50,0.02,feet,4,2,2.0,2.0,103",
                  "50,0.02,feet,4,3,2.9,3.1,103",
                  "50,0.02,feet,5.6,2,2.0,2.1,73",
                  "50,0.02,feet,5.6,3,2.9,3.1,73",
                  "85,0.02,feet,4,2,2.0,2.0,297",
                  "85,0.02,feet,4,3,3.0,3.0,297",
                  "85,0.02,feet,5.6,2,2.0,2.0,212",
                  "85,0.02,feet,5.6,3,3.0,3.0,212",
              }));
    // "inf" where the chart reads inf; metres; lengths as the chart's header writes them
    EXPECT_EQ(KitText(Kit({50.5}, 0.03, DistanceUnits::Metres, 25, 25, 6, 6, ChartFormat::Csv)),
              CrLfLines({"focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal",
                         "50.5,0.03,metres,8,1000,11,inf,11"}));
    // an empty range: the header alone
    EXPECT_EQ(KitText(Kit({50}, 0.02, DistanceUnits::Feet, 9, 8, 4, 10, ChartFormat::Csv)),
              "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal\r\n");
}

TEST(ChartKit, RefusesWhatItCannotWriteAndStopsAtARefusedWrite) {
    for (const ChartFormat format : {ChartFormat::Text, ChartFormat::Csv}) {
        StringChartSink sink;
        EXPECT_FALSE(WriteChartKit(Kit({}, 0.02, DistanceUnits::Feet, 8, 16, 4, 10, format), sink));
        EXPECT_FALSE(WriteChartKit(Kit({50}, 0.02, DistanceUnits::Feet, 8, 26, 4, 10, format), sink));
        EXPECT_FALSE(WriteChartKit(Kit({50}, 0.02, DistanceUnits::Feet, 8, 16, -1, 10, format), sink));
        EXPECT_EQ(sink.text(), "");

        FailingSink failing(2);
        EXPECT_FALSE(WriteChartKit(
            Kit({50, 85}, 0.02, DistanceUnits::Metres, 0, 25, 0, 14, format), failing));
        EXPECT_EQ(failing.refused, 1);  // nothing more was offered after the refusal
        const std::string whole = KitText(
            Kit({50, 85}, 0.02, DistanceUnits::Metres, 0, 25, 0, 14, format));
        EXPECT_EQ(whole.compare(0, failing.written.size(), failing.written), 0);
    }
}

TEST(ChartKit, FileSinkWritesEachPieceThrough) {
    TempWorkingFolder folder;
    std::FILE* file = std::fopen("kit.csv", "wb");
    ASSERT_NE(file, nullptr);
    FileChartSink sink(file);
    const ChartKitRequest request =
        Kit({24, 35, 50}, 0.03, DistanceUnits::Metres, 0, 25, 0, 14, ChartFormat::Csv);
    EXPECT_TRUE(WriteChartKit(request, sink));
    // Flushed at every piece: the file holds everything before it is closed.
    EXPECT_EQ(ReadFileBytes("kit.csv"), KitText(request));
    std::fclose(file);
}
