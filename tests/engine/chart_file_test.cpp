#include "chart_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Joins lines with the CR LF line end that every line of the file carries, the last included.
std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

const std::string EXAMPLE_CHART = CrLfLines({
    "Focal length: 50 mm",
    "Circle of confustion: 0.02 mm",
    "",
    "        2        3        5        7       10       15       20       30       50    hyper",
    "  4  2.0-2.0  2.9-3.1  4.8-5.2  6.6-7.5   9.1-11    13-18    17-25    23-42    34-97   103",
    "5.6  2.0-2.1  2.9-3.1  4.7-5.4  6.4-7.7   8.8-12    12-19    16-27    21-51   30-157    73",
    "  8  1.9-2.1  2.8-3.2  4.6-5.5  6.2-8.1   8.4-12    12-21    14-33    19-72  25-1796    51",
    " 11  1.9-2.1  2.8-3.2  4.4-5.7  5.9-8.6   7.9-14    11-25    13-43   17-150   21-inf    37",
    " 16  1.9-2.2  2.7-3.4  4.2-6.2  5.5-9.5   7.2-16   9.5-36    11-88   14-inf   17-inf    26",
    " 22  1.8-2.2  2.6-3.5  4.0-6.8   5.1-11   6.5-21   8.4-73  9.7-inf   12-inf   14-inf    19",
    " 32  1.7-2.3  2.5-3.9  3.6-8.0   4.6-15   5.7-43  7.0-inf  7.8-inf  9.0-inf   10-inf    13",
});

const ChartRequest EXAMPLE_REQUEST = {50, 0.02, 8, 16, 4, 10};

// Stands in for the shell's "open" action: records each call and what the file held then.
struct OpenRecorder {
    std::vector<std::string> names;
    std::vector<std::string> contentAtCall;

    ChartOpener AsOpener() {
        return [this](const char* fileName) {
            names.emplace_back(fileName);
            contentAtCall.push_back(ReadFileBytes(fileName));
        };
    }
};

class ChartFile : public ::testing::Test {
protected:
    TempWorkingFolder folder;
    OpenRecorder recorder;

    std::string ChartText() const { return ReadFileBytes(folder.path() / CHART_FILE_NAME); }
};

}  // namespace

TEST_F(ChartFile, ExampleChartByteForByteAndOpenedWhenComplete) {
    ASSERT_TRUE(WriteChart(EXAMPLE_REQUEST, recorder.AsOpener()));
    EXPECT_EQ(ChartText(), EXAMPLE_CHART);
    // The viewer is asked for while the file is still open; by then every line is in the file.
    ASSERT_EQ(recorder.names, std::vector<std::string>{"DepthOfFieldChart.txt"});
    EXPECT_EQ(recorder.contentAtCall[0], EXAMPLE_CHART);
}

TEST_F(ChartFile, RangesEmptyOrOfOneEntry) {
    struct Case {
        ChartRequest request;
        std::string text;
    };
    const Case cases[] = {
        // first distance beyond the last: only the f-number and hyperfocal fields remain
        {{50, 0.02, 16, 8, 4, 5},
         CrLfLines({"Focal length: 50 mm", "Circle of confustion: 0.02 mm", "", "    hyper",
                    "  4   103", "5.6    73"})},
        // first f-number beyond the last: the file ends after the headings
        {{50, 0.02, 8, 9, 10, 4},
         CrLfLines({"Focal length: 50 mm", "Circle of confustion: 0.02 mm", "",
                    "        2        3    hyper"})},
        // one column, one row, at the ends of both tables
        {{50, 0.02, 25, 25, 14, 14},
         CrLfLines({"Focal length: 50 mm", "Circle of confustion: 0.02 mm", "",
                    "     1000    hyper", "128  3.2-inf   3.4"})},
        {{50, 0.02, 0, 0, 0, 0},
         CrLfLines({"Focal length: 50 mm", "Circle of confustion: 0.02 mm", "",
                    "      0.1    hyper", "  1  0.1-0.1   410"})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteChart(c.request, recorder.AsOpener()));
        EXPECT_EQ(ChartText(), c.text);
    }
}

TEST_F(ChartFile, HeaderLinesShowTheNumbersInGeneralForm) {
    struct Case {
        double focalLengthMm;
        double circleOfConfusionMm;
        const char* header;
    };
    const Case cases[] = {
        {50.0, 0.02, "Focal length: 50 mm\r\nCircle of confustion: 0.02 mm\r\n"},
        {50.123456, 0.5, "Focal length: 50.1235 mm\r\nCircle of confustion: 0.5 mm\r\n"},
        {1234567, 1e-05, "Focal length: 1.23457e+06 mm\r\nCircle of confustion: 1e-05 mm\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteChart({c.focalLengthMm, c.circleOfConfusionMm, 8, 16, 4, 10},
                               recorder.AsOpener()));
        EXPECT_EQ(ChartText().substr(0, std::string(c.header).size()), c.header);
    }
}

TEST_F(ChartFile, ExtremeLensesStayInTheirColumns) {
    // A long lens with a tiny circle of confusion: four-digit limits fill their cells, a
    // five-digit hyperfocal distance fills its column and a larger one reads "inf".
    ASSERT_TRUE(WriteChart({600, 0.0001, 24, 25, 13, 14}, recorder.AsOpener()));
    EXPECT_EQ(ChartText(), CrLfLines({"Focal length: 600 mm", "Circle of confustion: 0.0001 mm", "",
                                      "      700     1000    hyper",
                                      " 90  696-704 992-1008   inf",
                                      "128  695-705 989-1011 92276"}));
}

TEST_F(ChartFile, ASecondChartReplacesTheFirstCompletely) {
    ASSERT_TRUE(WriteChart({50, 0.02, 0, 25, 0, 14}, recorder.AsOpener()));
    ASSERT_TRUE(WriteChart(EXAMPLE_REQUEST, recorder.AsOpener()));
    EXPECT_EQ(ChartText(), EXAMPLE_CHART);
    EXPECT_EQ(recorder.names.size(), 2u);
}

TEST_F(ChartFile, IndicesOutsideTheTablesAreRefused) {
    const ChartRequest requests[] = {
        {50, 0.02, -1, 16, 4, 10}, {50, 0.02, 8, -1, 4, 10}, {50, 0.02, 8, 16, -1, 10},
        {50, 0.02, 8, 16, 4, -1},  {50, 0.02, 8, 26, 4, 10}, {50, 0.02, 26, 16, 4, 10},
        {50, 0.02, 8, 16, 15, 10}, {50, 0.02, 8, 16, 4, 15},
    };
    WriteFileBytes(folder.path() / CHART_FILE_NAME, "earlier chart");
    for (const ChartRequest& request : requests) {
        EXPECT_FALSE(WriteChart(request, recorder.AsOpener()));
    }
    EXPECT_EQ(ChartText(), "earlier chart");
    EXPECT_TRUE(recorder.names.empty());
}

TEST_F(ChartFile, TheTextWriterRefusesIndicesOutsideTheTablesWithoutWriting) {
    // The writer behind WriteChart, as programs that write to a stream of their own call it.
    std::FILE* stream = std::fopen("stream.txt", "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(WriteChartText({50, 0.02, 8, 26, 4, 10}, stream));
    EXPECT_FALSE(WriteChartText({50, 0.02, 8, 16, -1, 10}, stream));
    EXPECT_TRUE(WriteChartText(EXAMPLE_REQUEST, stream));
    std::fclose(stream);
    EXPECT_EQ(ReadFileBytes("stream.txt"), EXAMPLE_CHART);
}

TEST_F(ChartFile, AFileThatCannotBeOpenedIsReportedAndNotShown) {
    // A folder of the chart's name cannot be opened as a file, on any platform and for any user.
    std::filesystem::create_directory(folder.path() / CHART_FILE_NAME);
    EXPECT_FALSE(WriteChart(EXAMPLE_REQUEST, recorder.AsOpener()));
    EXPECT_TRUE(recorder.names.empty());
}

#ifdef _WIN32
TEST_F(ChartFile, AFileLockedByAnotherProgramIsLeftAsItWas) {
    WriteFileBytes(folder.path() / CHART_FILE_NAME, "earlier chart");
    // Another program holding the file without sharing it.
    HANDLE lock = CreateFileA(CHART_FILE_NAME, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteChart(EXAMPLE_REQUEST, recorder.AsOpener()));
    CloseHandle(lock);
    EXPECT_EQ(ChartText(), "earlier chart");
    EXPECT_TRUE(recorder.names.empty());
}

TEST_F(ChartFile, OtherProgramsMayReadAndWriteWhileItIsOpen) {
    bool sharedForReadAndWrite = false;
    ASSERT_TRUE(WriteChart(EXAMPLE_REQUEST, [&](const char* fileName) {
        HANDLE viewer = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        sharedForReadAndWrite = viewer != INVALID_HANDLE_VALUE;
        if (sharedForReadAndWrite) CloseHandle(viewer);
    }));
    EXPECT_TRUE(sharedForReadAndWrite);
}
#else
TEST_F(ChartFile, AWriteFailureIsReportedAndNotShown) {
    // Every write to /dev/full fails for lack of space once it reaches the device.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", folder.path() / CHART_FILE_NAME);
    // The stand-in viewer only notes the name: reading /dev/full would never come to an end.
    std::vector<std::string> opened;
    EXPECT_FALSE(WriteChart(EXAMPLE_REQUEST,
                            [&](const char* fileName) { opened.emplace_back(fileName); }));
    EXPECT_TRUE(opened.empty());
}
#endif
