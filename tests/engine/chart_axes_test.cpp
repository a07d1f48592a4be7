// The chart's rows and columns beyond the dialog's: half and third stops, typed f-numbers and
// distances, fields that widen, the diffraction marker, and their reading from typed options.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chart_kit.h"
#include "chart_options.h"
#include "tables.h"
#include "value_readers.h"

namespace {

// Calls the chart's engine directly and checks the text it writes. Typed options go through Read,
// which uses ReadChartOptions and expects no problems, and the request then goes to Chart, which
// gathers the output of WriteChartKit in a string; Lines and Words cut that string up. Problems
// takes the other way out of ReadChartOptions, the refusals. Some tests fill a ChartKitRequest by
// hand instead, to set indices, extreme values or the diffraction limit themselves.
std::string Chart(const ChartKitRequest& request) {
    StringChartSink sink;
    EXPECT_TRUE(WriteChartKit(request, sink));
    return sink.text();
}

// Cuts at CR LF and drops it; an empty line stays as an empty string, so "a\r\n\r\nb\r\n" gives a,
// an empty string and b. The text has to end in CR LF, because the step to the next line relies on
// having found one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Splits at any run of white space, so the padding of the chart's columns does not matter, and a
// blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

ChartKitRequest Read(const ChartOptionTexts& texts) {
    const ChartOptionsResult result = ReadChartOptions(texts);
    // The message is built only when the check fails, which is why front() may be called here:
    // there is a problem then.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().message;
    // After a refusal the default request lets the test go on to its other checks.
    return result.request.value_or(ChartKitRequest{});
}

std::vector<std::string> Problems(const ChartOptionTexts& texts) {
    const ChartOptionsResult result = ReadChartOptions(texts);
    std::vector<std::string> lines;
    for (const ChartOptionProblem& problem : result.problems) {
        lines.push_back(std::string(ChartOptionFlag(problem.option)) + ": " + problem.message);
    }
    return lines;
}

}  // namespace

TEST(StopSeries, MarksAsLensesMarkThem) {
    EXPECT_EQ(FStopLabelList(StopSeries::Half),
              "f/1 f/1.2 f/1.4 f/1.7 f/2 f/2.4 f/2.8 f/3.3 f/4 f/4.8 f/5.6 f/6.7 f/8 f/9.5 f/11 "
              "f/13 f/16 f/19 f/22 f/27 f/32 f/38 f/45 f/54 f/64 f/76 f/90 f/108 f/128");
    EXPECT_EQ(FStopLabelList(StopSeries::Third),
              "f/1 f/1.1 f/1.2 f/1.4 f/1.6 f/1.8 f/2 f/2.2 f/2.5 f/2.8 f/3.2 f/3.5 f/4 f/4.5 f/5 "
              "f/5.6 f/6.3 f/7.1 f/8 f/9 f/10 f/11 f/13 f/14 f/16 f/18 f/20 f/22 f/25 f/29 f/32 "
              "f/36 f/40 f/45 f/51 f/57 f/64 f/72 f/81 f/90 f/102 f/114 f/128");
    EXPECT_EQ(FStopLabelList(StopSeries::Full), FStopLabelList());
    for (const StopSeries series : {StopSeries::Full, StopSeries::Half, StopSeries::Third}) {
        // The default range runs from f/4 to f/32 in each series, but at different indices: f/4 is
        // 4 in full stops, 8 in half stops and 12 in third stops.
        EXPECT_EQ(FNumberMarks::At(series, FNumberMarks::DefaultFirstIndex(series)), 4.0);
        EXPECT_EQ(FNumberMarks::At(series, FNumberMarks::DefaultLastIndex(series)), 32.0);
        for (int i = 1; i < FNumberMarks::Count(series); ++i) {
            EXPECT_LT(FNumberMarks::At(series, i - 1), FNumberMarks::At(series, i));
        }
    }
    // f/1 is index 0 and f/4 index 12, so 16 is four thirds of a stop past f/4. The power would be
    // about 6.3496, and EXPECT_EQ allows no tolerance.
    EXPECT_EQ(FNumberMarks::At(StopSeries::Third, 16), 6.3);  // the decimal, not 2^(8/3)
}

// A row of marks is the row of the same f-number typed, and a typed distance equal to a label
// is that label's column: in the text chart and in CSV, feet and metres.
TEST(ChartAxes, TypedValuesGiveTheCellsOfTheirMarksAndLabels) {
    for (const char* stops : {"half", "third"}) {
        for (const char* format : {"text", "csv"}) {
            ChartOptionTexts marks;
            marks.focalLengths = {"35", "200"};
            marks.stops = stops;
            marks.fStops = "f/2.8..f/8";
            marks.distanceValues = {"1..1000"};
            marks.units = "metres";
            marks.format = format;
            ChartOptionTexts typed = marks;
            // The range has to go, because an f-stop range together with typed f-numbers is
            // refused, as ReadingRefusals shows.
            typed.fStops.clear();
            typed.fNumbers = Words(stops == std::string("half") ? "2.8 3.3 4 4.8 5.6 6.7 8"
                                                                : "f/2.8 3.2 3.5 4 4.5 5 5.6 6.3 7.1 8");
            typed.distanceValues =
                Words("1 1.5 2 3 5 7 10 15 20 30 50 70 100 150 200 250 300 500 700 1000");
            SCOPED_TRACE(std::string(stops) + " " + format);
            EXPECT_EQ(Chart(Read(marks)), Chart(Read(typed)));
        }
    }
    ChartOptionTexts third;
    third.stops = "third";
    third.fStops = "2.8..8";
    // In third stops f/2.8 is at index 9 and f/8 at 18; with both ends counted that makes ten
    // rows.
    EXPECT_EQ(Read(third).lastStopIndex - Read(third).firstStopIndex + 1, 10);
}

TEST(ChartAxes, TypedLabelsAsTypedAndColumnsWidenForThem) {
    ChartOptionTexts texts;
    texts.fNumbers = {"3.5", "f/1.25", "1024"};
    texts.distanceValues = {"4.2", "12.50", "250000.25"};
    // The f-number column takes four characters, the last column ten.
    EXPECT_EQ(Lines(Chart(Read(texts))),
              (std::vector<std::string>{
                  "Focal length: 50 mm", "Circle of confustion: 0.02 mm", "",
                  "       4.2    12.50 250000.25    hyper",
                  " 3.5  4.1-4.3    11-14   117-inf   117",
                  "1.25  4.1-4.3    12-13   328-inf   328",
                  "1024  0.4-inf  0.4-inf   0.4-inf   0.6",
              }));
    texts.format = "csv";
    const std::vector<std::string> rows = Lines(Chart(Read(texts)));
    EXPECT_EQ(rows[1], "50,0.02,feet,3.5,4.2,4.1,4.3,117");
    // Row 0 is the header and each f-number has three rows, one for each distance, so row 6 is the
    // last distance of the second f-number.
    EXPECT_EQ(rows[6], "50,0.02,feet,1.25,250000.25,328,inf,328");
}

// Long lenses fill a cell with "1000-1000": the column widens, so every field stays apart.
TEST(ChartAxes, FieldsNeverRunTogether) {
    for (const StopSeries series : {StopSeries::Full, StopSeries::Third}) {
        ChartKitRequest request;
        request.focalLengthsMm = {2000, 1};
        request.circleOfConfusionMm = 0.005;
        request.stops = series;
        request.firstStopIndex = 0;
        request.lastStopIndex = FNumberMarks::Count(series) - 1;
        request.firstDistanceIndex = 0;
        request.lastDistanceIndex = DistanceTable::COUNT - 1;
        const std::string chart = Chart(request);
        // Without a gap between the columns, the cell 700-700 would touch the next one, 1000-1000,
        // and give this run of digits.
        EXPECT_EQ(chart.find("7001000"), std::string::npos);
        for (const std::string& line : Lines(chart)) {
            const std::vector<std::string> words = Words(line);
            if (words.empty() || line.compare(0, 6, "Focal ") == 0 || line[0] == 'C') continue;
            // A row has the f-number, one cell for each distance and the hyperfocal distance:
            // COUNT + 2 words. The heading has no word over the f-numbers and starts with the
            // first distance, 0.1, so there the comparison counts as 1 and one word less is
            // expected.
            EXPECT_EQ(words.size(), DistanceTable::COUNT + 2u - (words[0] == "0.1")) << line;
        }
    }
}

// The corners of the ranges that the options take give no NaN, in text, CSV or the widened
// layout: focal lengths from 1 to 10,000 mm, circles of confusion from 0.0005 to 1 mm, typed
// f-numbers from 0.5 to 1024 and distances up to a million.
TEST(ChartAxes, NoNanAtTheCornersOfTheRanges) {
    for (const DistanceUnits units : {DistanceUnits::Feet, DistanceUnits::Metres}) {
        for (const double coc : {0.0005, 1.0}) {
            for (const ChartFormat format : {ChartFormat::Text, ChartFormat::Csv}) {
                ChartKitRequest request;
                request.focalLengthsMm = {1, 10000};
                request.circleOfConfusionMm = coc;
                request.units = units;
                request.format = format;
                request.fNumbers = {{MIN_TYPED_F_NUMBER, "0.5"}, {MAX_TYPED_F_NUMBER, "1024"}};
                // 5e-324 is the smallest double above zero: halving it already rounds to zero, so
                // it can bring out a division of zero by zero.
                request.distances = {{5e-324, "5e-324"}, {0.001, "0.001"},
                                     {MAX_TYPED_DISTANCE, "1000000"}};
                const std::string chart = Chart(request);
                EXPECT_EQ(chart.find("nan"), std::string::npos) << chart;
            }
        }
    }
}

TEST(ChartAxes, DiffractionMarkerAndLegend) {
    ChartKitRequest request;
    request.focalLengthsMm = {50};
    request.firstDistanceIndex = 8;
    request.lastDistanceIndex = 8;
    request.firstStopIndex = 9;  // f/22 to f/128
    request.lastStopIndex = 14;
    request.markDiffraction = true;
    request.diffractionLimitFNumber = 14.903129657228018;  // 0.02 / (2.44 * 0.00055)
    EXPECT_EQ(Lines(Chart(request)),
              (std::vector<std::string>{
                  "Focal length: 50 mm", "Circle of confustion: 0.02 mm", "",
                  "         2    hyper",
                  " 22*  1.8-2.2    19",
                  " 32*  1.7-2.3    13",
                  " 45*  1.7-2.5   9.3",
                  " 64*  1.6-2.8   6.6",
                  " 90*  1.4-3.3   4.7",
                  "128*  1.3-4.7   3.4",
                  "* beyond f/14.9 diffraction blurs more than the circle of confusion allows",
              }));
    request.firstStopIndex = 7;  // f/11 unmarked, f/16 marked
    request.lastStopIndex = 8;
    request.format = ChartFormat::Csv;
    // CSV has no star and no legend: a last column says yes or no instead. It comes with
    // markDiffraction; the CSV rows of typed labels above, read without it, end at the hyperfocal
    // distance.
    EXPECT_EQ(Lines(Chart(request)),
              (std::vector<std::string>{
                  "focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal,"
                  "past_diffraction_limit",
                  "50,0.02,feet,11,2,1.9,2.1,37,no", "50,0.02,feet,16,2,1.9,2.2,26,yes"}));
}

TEST(ChartAxes, ReadingRefusals) {
    // Each lambda fills one set of texts in place and leaves the other options at their defaults.
    // The problems are compared in order, and the list with four wrong f-numbers must give all
    // four, not just the first.
    const struct {
        ChartOptionTexts texts;
        std::vector<std::string> problems;
    } cases[] = {
        {[] { ChartOptionTexts t; t.stops = "quarter"; return t; }(),
         {"--stops: 'quarter' is not one of the series of stops: full, half, third"}},
        {[] { ChartOptionTexts t; t.stops = "half"; t.fStops = "3.5..8"; return t; }(),
         {"--f-stops: '3.5' is not one of the half stops (with or without f/): " +
          FStopLabelList(StopSeries::Half)}},
        {[] { ChartOptionTexts t; t.fStops = "4..8"; t.fNumbers = {"4"}; return t; }(),
         {"--f-numbers: typed f-numbers and an f-stop range were both given: give one of them"}},
        {[] { ChartOptionTexts t; t.fNumbers = {"0.4", "35,5", "2mm", "2..8"}; return t; }(),
         {"--f-numbers: '0.4' is not an f-number: use a number from 0.5 to 1024",
          "--f-numbers: '35,5' is not a number: in a list, write the decimal point as '.' (35.5)",
          "--f-numbers: '2mm' is not an f-number: give the number alone (2)",
          "--f-numbers: '2..8' is a range: give FIRST..LAST alone, or the values one by one"}},
        {[] { ChartOptionTexts t; t.distanceValues = {"0", "1e7", "inf"}; return t; }(),
         {"--distances: '0' is not a distance: use a number above 0 and at most 1000000",
          "--distances: '1e7' is not a distance: use a number above 0 and at most 1000000",
          "--distances: 'inf' is not a distance: use a number above 0 and at most 1000000"}},
        {[] { ChartOptionTexts t; t.distances = "2..50"; t.distanceValues = {"3"}; return t; }(),
         {"--distances: a distance range and typed distances were both given: give one of them"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Problems(c.texts), c.problems);

    ChartOptionTexts range;  // one range word is the range
    range.distanceValues = {"1..100"};
    const ChartKitRequest request = Read(range);
    // The word went into distanceValues but is read as FIRST..LAST, so no typed distances remain
    // and the two indices carry the range. Among several words, as with 2..8 above, a range is
    // refused.
    EXPECT_TRUE(request.distances.empty());
    EXPECT_EQ(DistanceTable::At(request.firstDistanceIndex), 1.0);
    EXPECT_EQ(DistanceTable::At(request.lastDistanceIndex), 100.0);
}
