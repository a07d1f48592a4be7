// One-cell charts whose printed text depends on the order of a single double operation.
//
// Each lens, f-number and distance below puts a near limit, a far limit or the hyperfocal
// distance so close to a rounding boundary of its text that forming one step of the arithmetic
// in another, mathematically equal way (a product regrouped, a division replaced by a
// multiplication or split in two) moves it across the boundary and changes the chart. The
// comment on each row names the steps it pins and what the text would read otherwise.
#include "chart_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

namespace {

struct OneCellChart {
    double focalLengthMm;
    double circleOfConfusionMm;
    int stopIndex;
    int distanceIndex;
    const char* headings;  // the fourth line of the file
    const char* row;       // the fifth and last
};

const OneCellChart CHARTS[] = {
    // Millimetres to feet by a true division: multiplying by the reciprocal of the constant
    // leaves the hyperfocal distance 12.500000000000004 just below 12.5, printed "12".
    {60, 0.03, 10, 12, "       10    hyper", " 32   5.6-49    13"},
    // f*f of the focal length in feet: squaring in square millimetres and converting after
    // (either dividing twice or once by the square of the constant) prints "7.8-182".
    {132, 0.04, 13, 13, "       15    hyper", " 90  7.8-181    16"},
    // N*coc of the lengths in feet: N times the circle of confusion in millimetres, converted
    // after, prints "3.6-112"; so do N*(coc*(D-f)) and (N*(D-f))*coc.
    {108, 0.06, 13, 11, "        7    hyper", " 90  3.6-113   7.4"},
    // (N*coc)*(D-f): N*(coc*(D-f)) and (N*(D-f))*coc print "0.5-6.3".
    {36, 0.045, 13, 6, "        1    hyper", " 90  0.5-6.2   1.2"},
    // (N*coc)*(D-f) as one product: N*coc*D - N*coc*f prints "2.0-6.3"; so does the far limit
    // divided as m/F2/(1 - t/F2), D/(1 - t/F2) or m/(F2*(1 - t/F2)).
    {72, 0.025, 14, 9, "        3    hyper", "128  2.0-6.2   5.6"},
    // The numerator (D*f)*f: D*(f*f) prints "31-inf"; so does (D*f)*(f/(F2 + t)).
    {216, 0.03, 13, 17, "       70    hyper", " 90   32-inf    57"},
    // The near limit m/(F2 + t): m/F2/(1 + t/F2), D/(1 + t/F2) and m/(F2*(1 + t/F2)) print
    // "3.8-inf"; the circle of confusion multiplied by the reciprocal of the constant too.
    {72, 0.027, 14, 13, "       15    hyper", "128  3.7-inf   5.2"},
    // The far limit m/(F2 - t): m/F2/(1 - t/F2), D/(1 - t/F2) and (D*f)*(f/(F2 - t)) print
    // "253-368".
    {315, 0.025, 6, 22, "      300    hyper", "  8  253-367  1629"},
    // The hyperfocal distance F2/(N*coc): F2/N/coc and F2/coc/N print 3932.
    {726, 0.02, 9, 16, "       50    hyper", " 22    49-51  3933"},
    // The hyperfocal distance (F2/(N*coc)) + f: (F2 + f*N*coc)/(N*coc), f*(f/(N*coc) + 1),
    // f*(f + N*coc)/(N*coc), (f/(N*coc))*(f + N*coc) and f*(f/(N*coc)) + f all print 249.
    {127.8, 0.027, 6, 0, "      0.1    hyper", "  8  0.1-0.1   248"},
};

}  // namespace

TEST(ChartOperationOrder, OneCellChartsNextToARoundingBoundary) {
    TempWorkingFolder folder;
    for (const OneCellChart& chart : CHARTS) {
        const ChartRequest request = {chart.focalLengthMm, chart.circleOfConfusionMm,
                                      chart.distanceIndex, chart.distanceIndex,
                                      chart.stopIndex, chart.stopIndex};
        ASSERT_TRUE(WriteChart(request, nullptr));
        const std::string text = ReadFileBytes(folder.path() / CHART_FILE_NAME);
        // The two header lines and the empty line end in the first blank line.
        const std::size_t table = text.find("\r\n\r\n");
        ASSERT_NE(table, std::string::npos) << text;
        EXPECT_EQ(text.substr(table + 4), std::string(chart.headings) + "\r\n" + chart.row + "\r\n")
            << chart.focalLengthMm << " mm, " << chart.circleOfConfusionMm << " mm";
    }
}
