// "Create chart": the checks with their message boxes, the four lists, the chart file and the
// "open" action.
#include "app_test.h"
#include "chart_file.h"
#include "resource.h"

#include <direct.h>

namespace {

std::string Lowercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The full path that a viewer's argument names, seen from the viewer's working directory.
std::string ResolvedArgument(const ViewerStart& start) {
    if (start.arguments.empty()) {
        return {};
    }
    const std::string saved = WorkingDirectory();
    _chdir(start.workingDirectory.c_str());
    char full[MAX_PATH] = "";
    GetFullPathNameA(start.arguments[0].c_str(), sizeof full, full, nullptr);
    _chdir(saved.c_str());
    return Lowercase(full);
}

// The chart the engine writes for a request, as the reference for what the dialog asked for.
std::string ChartFor(const ChartRequest& request, const std::string& scratchFolder) {
    const std::string saved = WorkingDirectory();
    CreateDirectoryA(scratchFolder.c_str(), nullptr);
    _chdir(scratchFolder.c_str());
    WriteChart(request, [](const char*) {});
    _chdir(saved.c_str());
    std::string chart;
    ReadFileBytes(scratchFolder + "\\" + CHART_FILE_NAME, &chart);
    return chart;
}

constexpr char EARLIER_CHART[] = "an earlier chart\r\n";

}  // namespace

using CreateChartTest = AppTest;

// Each way of pressing "Create chart" writes the chart of the defaults, shows it, and leaves the
// dialog open with its values.
struct PressRoute {
    const char* name;
    friend void PrintTo(const PressRoute& param, std::ostream* out) { *out << param.name; }
    void (*press)(HWND dialog);
};

class CreateChartPressTest : public AppTest, public ::testing::WithParamInterface<PressRoute> {};

TEST_P(CreateChartPressTest, WritesAndOpensTheChartAndStaysOpen) {
    std::string fileAfterwards;
    bool stillOpen = false;
    Values after;
    const PressRoute route = GetParam();
    driver.Then([route](HWND dialog) { route.press(dialog); });
    std::vector<ViewerStart> starts;
    driver.Then([&](HWND dialog) {
        ReadFileBytes(ChartPath(), &fileAfterwards);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        after = ReadValues(dialog);
        // "Exit" deletes the file: let the viewer read it first.
        starts = viewer.Starts(1);
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(fileAfterwards, DEFAULT_CHART);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(after, DefaultValues());

    ASSERT_EQ(starts.size(), 1u);
    const ViewerStart& start = starts[0];
    EXPECT_EQ(start.showCommand, SW_SHOW);
    ASSERT_EQ(start.arguments.size(), 1u);
    EXPECT_EQ(ResolvedArgument(start), Lowercase(ChartPath()));
    // The whole chart was there when the viewer started.
    EXPECT_EQ(start.content, DEFAULT_CHART);
    EXPECT_TRUE(driver.otherWindows.empty());
    EXPECT_FALSE(driver.timedOut);
}

const PressRoute PRESS_ROUTES[] = {
    {"CreateChartButton", [](HWND dialog) { drive::Click(dialog, IDOK); }},
    {"EnterRightAfterStart", [](HWND) { drive::PostKeyToFocus(VK_RETURN); }},
    {"EnterInFocalLength",
     [](HWND dialog) {
         drive::FocusControl(dialog, IDC_FOCAL_LENGTH);
         drive::PostKeyToFocus(VK_RETURN);
     }},
    {"EnterInCircleOfConfusion",
     [](HWND dialog) {
         drive::FocusControl(dialog, IDC_CIRCLE_OF_CONFUSION);
         drive::PostKeyToFocus(VK_RETURN);
     }},
    {"EnterInAListsTextField",
     [](HWND dialog) {
         drive::FocusControl(dialog, IDC_FSTOP_TO);
         drive::PostKeyToFocus(VK_RETURN);
     }},
};

INSTANTIATE_TEST_SUITE_P(Routes, CreateChartPressTest, ::testing::ValuesIn(PRESS_ROUTES),
                         ParamName<PressRoute>);

TEST_F(CreateChartTest, SecondChartReplacesTheFirst) {
    std::string second;
    driver.Then([](HWND dialog) { drive::Click(dialog, IDOK); });
    driver.Then([](HWND dialog) {
        SendDlgItemMessageA(dialog, IDC_DISTANCE_TO, CB_SETCURSEL, 9, 0);  // 3 feet
        SendDlgItemMessageA(dialog, IDC_FSTOP_TO, CB_SETCURSEL, 5, 0);     // f/5.6
        drive::Click(dialog, IDOK);
    });
    driver.Then([&](HWND dialog) {
        ReadFileBytes(ChartPath(), &second);
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    EXPECT_EQ(second,
              "Focal length: 50 mm\r\n"
              "Circle of confustion: 0.02 mm\r\n"
              "\r\n"
              "        2        3    hyper\r\n"
              "  4  2.0-2.0  2.9-3.1   103\r\n"
              "5.6  2.0-2.1  2.9-3.1    73\r\n");
    EXPECT_EQ(viewer.Starts(2).size(), 2u);
}

// Selections are not compared: a first entry beyond the last gives an empty range, silently.
TEST_F(CreateChartTest, FirstDistanceBeyondTheLastGivesNoColumns) {
    std::string chart;
    driver.Then([](HWND dialog) {
        SendDlgItemMessageA(dialog, IDC_DISTANCE_FROM, CB_SETCURSEL, 16, 0);
        SendDlgItemMessageA(dialog, IDC_DISTANCE_TO, CB_SETCURSEL, 8, 0);
        SendDlgItemMessageA(dialog, IDC_FSTOP_TO, CB_SETCURSEL, 5, 0);
        drive::Click(dialog, IDOK);
    });
    driver.Then([&](HWND dialog) {
        ReadFileBytes(ChartPath(), &chart);
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    EXPECT_TRUE(driver.messageBoxes.empty());
    EXPECT_EQ(chart,
              "Focal length: 50 mm\r\n"
              "Circle of confustion: 0.02 mm\r\n"
              "\r\n"
              "    hyper\r\n"
              "  4   103\r\n"
              "5.6    73\r\n");
    EXPECT_EQ(viewer.Starts(1).size(), 1u);
}

// A refused value: one message titled with the application's name, and no file is touched.
struct RefusedValues {
    const char* name;
    friend void PrintTo(const RefusedValues& param, std::ostream* out) { *out << param.name; }
    const char* focalLength;
    const char* circleOfConfusion;
    const char* message;
};

class CreateChartRefusedTest : public AppTest, public ::testing::WithParamInterface<RefusedValues> {};

TEST_P(CreateChartRefusedTest, ShowsOneMessageAndWritesNothing) {
    ASSERT_TRUE(WriteFileBytes(ChartPath(), EARLIER_CHART));
    const RefusedValues values = GetParam();
    Values after;
    driver.Then([values](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_FOCAL_LENGTH, values.focalLength);
        SetDlgItemTextA(dialog, IDC_CIRCLE_OF_CONFUSION, values.circleOfConfusion);
        drive::Click(dialog, IDOK);
    });
    driver.Then([&](HWND dialog) {
        after = ReadValues(dialog);
        // Leave without "Exit", which would delete the file.
        PostQuitMessage(0);
    });

    driver.RunApplication();

    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    const SeenMessageBox& box = driver.messageBoxes[0];
    EXPECT_EQ(box.text, values.message);
    EXPECT_EQ(box.caption, APP_NAME);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(box.hasIcon);
    EXPECT_TRUE(box.ownedByMainDialog);
    std::string file;
    ReadFileBytes(ChartPath(), &file);
    EXPECT_EQ(file, EARLIER_CHART);
    EXPECT_EQ(after.focalLength, values.focalLength);
    EXPECT_EQ(after.circleOfConfusion, values.circleOfConfusion);
}

const RefusedValues REFUSED[] = {
    {"ZeroFocalLength", "0", "0.02", "Invalid value for focal length."},
    {"NegativeFocalLength", "-35", "0.02", "Invalid value for focal length."},
    {"EmptyFocalLength", "", "0.02", "Invalid value for focal length."},
    {"BothInvalidOnlyFocalLengthIsTold", "abc", "xyz", "Invalid value for focal length."},
    {"CommaCircleOfConfusion", "50", "0,03", "Invalid value for circle of confusion."},
    {"ZeroCircleOfConfusion", "50", "0", "Invalid value for circle of confusion."},
};

INSTANTIATE_TEST_SUITE_P(Values, CreateChartRefusedTest, ::testing::ValuesIn(REFUSED),
                         ParamName<RefusedValues>);

// A circle of confusion above 0.1 mm asks first; Yes writes the chart, No writes nothing.
class CreateChartQuestionTest : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(CreateChartQuestionTest, AsksBeforeALargeCircleOfConfusion) {
    const int answer = GetParam();
    ASSERT_TRUE(WriteFileBytes(ChartPath(), EARLIER_CHART));
    driver.AnswerNextMessageBox(answer);
    driver.Then([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_CIRCLE_OF_CONFUSION, "0.11");
        drive::Click(dialog, IDOK);
    });
    driver.Then([](HWND) { PostQuitMessage(0); });

    driver.RunApplication();

    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    const SeenMessageBox& box = driver.messageBoxes[0];
    EXPECT_EQ(box.text, "Are you sure you want the circle of confusion to be that big?");
    EXPECT_EQ(box.caption, "Warning!");
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(box.defaultButton, IDYES);
    EXPECT_TRUE(box.questionIcon);
    EXPECT_TRUE(box.ownedByMainDialog);

    std::string file;
    ReadFileBytes(ChartPath(), &file);
    if (answer == IDYES) {
        EXPECT_EQ(file.substr(0, file.find("\r\n\r\n")), "Focal length: 50 mm\r\nCircle of confustion: 0.11 mm");
        EXPECT_EQ(viewer.Starts(1).size(), 1u);
    } else {
        EXPECT_EQ(file, EARLIER_CHART);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CreateChartQuestionTest, ::testing::Values(IDYES, IDNO),
                         [](const ::testing::TestParamInfo<int>& answer) {
                             return std::string(answer.param == IDYES ? "Yes" : "No");
                         });

// A list whose text field was typed into has no selection: text that is exactly one of its
// labels stands for that entry; anything else is refused with a message naming the list.
struct TypedList {
    const char* name;
    friend void PrintTo(const TypedList& param, std::ostream* out) { *out << param.name; }
    int list;
    const char* typed;
    const char* message;  // null: the chart is written
    ChartRequest expected;
};

class CreateChartTypedListTest : public AppTest, public ::testing::WithParamInterface<TypedList> {};

TEST_P(CreateChartTypedListTest, UsesAnExactLabelOrAsksForAChoice) {
    const TypedList typed = GetParam();
    int selectionAfterTyping = 0;
    driver.Then([&](HWND dialog) {
        drive::TypeIntoList(dialog, typed.list, typed.typed);
        selectionAfterTyping = static_cast<int>(SendDlgItemMessageA(dialog, typed.list, CB_GETCURSEL, 0, 0));
        drive::Click(dialog, IDOK);
    });
    driver.Then([](HWND) { PostQuitMessage(0); });

    driver.RunApplication();

    EXPECT_EQ(selectionAfterTyping, CB_ERR);
    std::string file;
    const bool written = ReadFileBytes(ChartPath(), &file);
    if (typed.message != nullptr) {
        ASSERT_EQ(driver.messageBoxes.size(), 1u);
        EXPECT_EQ(driver.messageBoxes[0].text, typed.message);
        EXPECT_EQ(driver.messageBoxes[0].caption, APP_NAME);
        EXPECT_EQ(driver.messageBoxes[0].buttons, std::vector<int>{IDOK});
        EXPECT_FALSE(written);
    } else {
        EXPECT_TRUE(driver.messageBoxes.empty());
        EXPECT_EQ(file, ChartFor(typed.expected, documents.File("reference")));
        // The chart went to the viewer whole; waiting for it also keeps it from outliving the test.
        const std::vector<ViewerStart> starts = viewer.Starts(1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].content, file);
    }
}

const TypedList TYPED_LISTS[] = {
    {"FirstFStopLabel", IDC_FSTOP_FROM, "f/8", nullptr, {50, 0.02, 8, 16, 6, 10}},
    {"FirstFStopOtherCase", IDC_FSTOP_FROM, "F/8", "Choose the first f-stop from its list.", {}},
    {"LastFStopLabel", IDC_FSTOP_TO, "f/11", nullptr, {50, 0.02, 8, 16, 4, 7}},
    {"LastFStopEmpty", IDC_FSTOP_TO, "", "Choose the last f-stop from its list.", {}},
    {"FirstDistanceLabel", IDC_DISTANCE_FROM, "3", nullptr, {50, 0.02, 9, 16, 4, 10}},
    {"FirstDistanceTrailingSpace", IDC_DISTANCE_FROM, "3 ", "Choose the first distance from its list.", {}},
    {"LastDistanceLabel", IDC_DISTANCE_TO, "30", nullptr, {50, 0.02, 8, 15, 4, 10}},
    {"LastDistanceNotInTheList", IDC_DISTANCE_TO, "31", "Choose the last distance from its list.", {}},
    // The labels at both ends of each table are found too; a first entry beyond the last gives
    // an empty range.
    {"FirstFStopFirstEntry", IDC_FSTOP_FROM, "f/1", nullptr, {50, 0.02, 8, 16, 0, 10}},
    {"FirstFStopLastEntry", IDC_FSTOP_FROM, "f/128", nullptr, {50, 0.02, 8, 16, 14, 10}},
    {"LastFStopFirstEntry", IDC_FSTOP_TO, "f/1", nullptr, {50, 0.02, 8, 16, 4, 0}},
    {"LastFStopLastEntry", IDC_FSTOP_TO, "f/128", nullptr, {50, 0.02, 8, 16, 4, 14}},
    {"FirstDistanceFirstEntry", IDC_DISTANCE_FROM, "0.1", nullptr, {50, 0.02, 0, 16, 4, 10}},
    {"FirstDistanceLastEntry", IDC_DISTANCE_FROM, "1000", nullptr, {50, 0.02, 25, 16, 4, 10}},
    {"LastDistanceFirstEntry", IDC_DISTANCE_TO, "0.1", nullptr, {50, 0.02, 8, 0, 4, 10}},
    {"LastDistanceLastEntry", IDC_DISTANCE_TO, "1000", nullptr, {50, 0.02, 8, 25, 4, 10}},
};

INSTANTIATE_TEST_SUITE_P(Lists, CreateChartTypedListTest, ::testing::ValuesIn(TYPED_LISTS),
                         ParamName<TypedList>);

// A chart file that cannot be written is told; nothing is opened and the dialog stays.
struct BlockedChartFile {
    const char* name;
    friend void PrintTo(const BlockedChartFile& param, std::ostream* out) { *out << param.name; }
    // Returns a handle to close after the test, if any.
    HANDLE (*block)(const std::string& path);
    const char* contentAfter;
};

class CreateChartWriteFailureTest : public AppTest, public ::testing::WithParamInterface<BlockedChartFile> {};

TEST_P(CreateChartWriteFailureTest, TellsTheUserAndOpensNothing) {
    const HANDLE held = GetParam().block(ChartPath());
    bool stillOpen = false;
    Values after;
    driver.Then([](HWND dialog) { drive::Click(dialog, IDOK); });
    driver.Then([&](HWND dialog) {
        stillOpen = IsWindowVisible(dialog) != FALSE;
        after = ReadValues(dialog);
        drive::Click(dialog, IDCANCEL);
    });

    driver.RunApplication();

    ASSERT_EQ(driver.messageBoxes.size(), 1u);
    const SeenMessageBox& box = driver.messageBoxes[0];
    EXPECT_EQ(box.text, "Cannot write the chart file DepthOfFieldChart.txt.");
    EXPECT_EQ(box.caption, APP_NAME);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(box.hasIcon);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(after, DefaultValues());
    if (held != nullptr) {
        CloseHandle(held);
    }
    // What stood in the way is still there as it was (after "Exit" could not delete it either).
    std::string now;
    ReadFileBytes(ChartPath(), &now);
    EXPECT_EQ(now, GetParam().contentAfter);
    EXPECT_TRUE(viewer.StartsAfterPause().empty());
}

const BlockedChartFile BLOCKED[] = {
    {"FolderOfThatName",
     [](const std::string& path) -> HANDLE {
         CreateDirectoryA(path.c_str(), nullptr);
         return nullptr;
     },
     ""},
    // Another program holds the file open and shares it with nobody.
    {"FileHeldByAnotherProgram",
     [](const std::string& path) -> HANDLE {
         WriteFileBytes(path, EARLIER_CHART);
         return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
     },
     EARLIER_CHART},
};

INSTANTIATE_TEST_SUITE_P(Blocked, CreateChartWriteFailureTest, ::testing::ValuesIn(BLOCKED),
                         ParamName<BlockedChartFile>);
