/*
 * Exercises ValidateChartRequest, which takes the two texts as typed plus a ChartPrompt and
 * returns an optional holding the converted numbers, or empty when the request is refused. A
 * recording prompt replaces the dialogs: it logs each call in order and gives a fixed answer. The
 * tests therefore check two things per input, the returned value and the exact list of events, so
 * a missing, extra or wrongly ordered dialog fails as well.
 */
#include "chart_request_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the user would have seen and answers questions as told.
class RecordingPrompt : public ChartPrompt {
public:
    // The default yes never decides a table case: a question there would appear in events and fail
    // the comparison.
    explicit RecordingPrompt(bool answer = true) : answer_(answer) {}

    void ShowMessage(const char* text) override { events.push_back(std::string("message: ") + text); }
    bool AskYesNo(const char* text, const char* caption) override {
        events.push_back(std::string("question: ") + text + " | " + caption);
        return answer_;
    }

    std::vector<std::string> events;

private:
    bool answer_;
};

const std::string FOCAL_MESSAGE = "message: Invalid value for focal length.";
const std::string COC_MESSAGE = "message: Invalid value for circle of confusion.";
// Text and caption are joined as AskYesNo joins them, so a change to its separator must be made
// here too.
const std::string QUESTION =
    "question: Are you sure you want the circle of confusion to be that big? | Warning!";

}  // namespace

TEST(ChartRequestValidation, RefusedValuesShowOneMessage) {
    struct Case {
        const char* focalLength;
        const char* circleOfConfusion;
        std::string message;
    };
    // 1e999 is written as a finite number but exceeds the largest double, about 1.8e308, so it
    // belongs with the infinities.
    const Case cases[] = {
        {"0", "0.02", FOCAL_MESSAGE},
        {"-35", "0.02", FOCAL_MESSAGE},
        {"abc", "0.02", FOCAL_MESSAGE},
        {"", "0.02", FOCAL_MESSAGE},
        {"abc", "abc", FOCAL_MESSAGE},  // only the first failure is reported
        {"50", "0,03", COC_MESSAGE},    // a comma ends the number: 0
        {"50", "", COC_MESSAGE},
        {"50", "-0.02", COC_MESSAGE},
        // values that are not finite would fill the chart with "nan" and "inf"
        {"nan", "0.02", FOCAL_MESSAGE},
        {"inf", "0.02", FOCAL_MESSAGE},
        {"-infinity", "0.02", FOCAL_MESSAGE},
        {"1e999", "0.02", FOCAL_MESSAGE},
        {"50", "nan(1)", COC_MESSAGE},
        {"50", "infinity", COC_MESSAGE},
    };
    for (const Case& c : cases) {
        // A fresh prompt for each row keeps one row's events out of the next row's comparison.
        RecordingPrompt prompt;
        EXPECT_FALSE(ValidateChartRequest(c.focalLength, c.circleOfConfusion, prompt).has_value())
            << c.focalLength << " / " << c.circleOfConfusion;
        EXPECT_EQ(prompt.events, std::vector<std::string>{c.message})
            << c.focalLength << " / " << c.circleOfConfusion;
    }
}

TEST(ChartRequestValidation, AcceptedValuesAsConverted) {
    struct Case {
        const char* focalLength;
        const char* circleOfConfusion;
        double focalLengthMm;
        double circleOfConfusionMm;
    };
    // Reading stops where the number ends: "35,5" gives 35 and "50mm" gives 50. Hexadecimal is
    // read too, 0x32 being 3 * 16 + 2 = 50.
    const Case cases[] = {
        {"50", "0.02", 50, 0.02},          // the dialog's defaults
        {"   50", "0.02", 50, 0.02},
        {"50mm", "0.02", 50, 0.02},
        {"5e1", "0.02", 50, 0.02},
        {"35,5", "0.03", 35, 0.03},
        {"0x32", "0.1", 50, 0.1},          // the threshold itself needs no confirmation
        {"1234567", "0.005", 1234567, 0.005},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompt;
        const auto lens = ValidateChartRequest(c.focalLength, c.circleOfConfusion, prompt);
        // Asserted, not expected, because the next lines dereference the optional.
        ASSERT_TRUE(lens.has_value()) << c.focalLength << " / " << c.circleOfConfusion;
        EXPECT_EQ(lens->focalLengthMm, c.focalLengthMm);
        EXPECT_EQ(lens->circleOfConfusionMm, c.circleOfConfusionMm);
        EXPECT_TRUE(prompt.events.empty()) << c.focalLength << " / " << c.circleOfConfusion;
    }
}

TEST(ChartRequestValidation, LargeCircleOfConfusionAsksFirst) {
    RecordingPrompt yes(true);
    const auto accepted = ValidateChartRequest("50", "0.11", yes);
    ASSERT_TRUE(accepted.has_value());
    // A yes keeps the value as typed; it is not cut back to the 0.1 threshold.
    EXPECT_EQ(accepted->circleOfConfusionMm, 0.11);
    EXPECT_EQ(yes.events, std::vector<std::string>{QUESTION});

    RecordingPrompt no(false);
    EXPECT_FALSE(ValidateChartRequest("50", "0.11", no).has_value());
    EXPECT_EQ(no.events, std::vector<std::string>{QUESTION});  // no further message
}
