/*
 * Runs typed option texts through ReadFocusOptions and ReadStackOptions and compares what comes
 * out with the expected requests or problems. A case starts from Texts(), a set that both readers
 * accept, and changes just the fields it is about. The focus reader returns a list of requests,
 * one for each focal length typed, while the stack reader returns a single optional request.
 * Refused input is flattened by Lines, so the option blamed, the wording and the order of the
 * problems are all compared at once.
 */
#include "scene_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart_request_validation.h"

namespace {

// Sets just the two distances and the f-number; the other fields stay as SceneOptionTexts makes
// them, and DefaultsAndTypedValues relies on that. The f-number has to be here because
// ReadStackOptions reports a missing one, which would add a second problem to the stack cases.
SceneOptionTexts Texts(const char* nearDistance = "2", const char* farDistance = "inf") {
    SceneOptionTexts texts;
    texts.nearDistance = nearDistance;
    texts.farDistance = farDistance;
    texts.fNumber = "8";
    return texts;
}

// The problems of both readers as "option: message" lines.
template <typename Result>
std::vector<std::string> Lines(const Result& result) {
    std::vector<std::string> lines;
    for (const SceneOptionProblem& problem : result.problems) {
        // The flag goes into a std::string first so that + joins text. needsConfirmation is not
        // part of the line, so a test that cares about it has to look at the problem itself.
        lines.push_back(std::string(SceneOptionFlag(problem.option)) + ": " + problem.message);
    }
    return lines;
}

using Lines_ = std::vector<std::string>;

}  // namespace

TEST(SceneOptions, DefaultsAndTypedValues) {
    const FocusOptionsResult focus = ReadFocusOptions(Texts());
    ASSERT_EQ(focus.requests.size(), 1u);
    // Texts() sets none of the next four values, so a changed default shows up here first.
    EXPECT_EQ(focus.requests[0].focalLengthMm, 50);
    EXPECT_EQ(focus.requests[0].circleOfConfusionMm, 0.02);
    EXPECT_EQ(focus.requests[0].units, DistanceUnits::Feet);
    EXPECT_EQ(focus.requests[0].series, StopSeries::Third);
    EXPECT_EQ(focus.requests[0].farWanted, INFINITY);

    // Spaces around a number and the long spelling of inf must both be accepted, or no request
    // would come back.
    SceneOptionTexts texts = Texts(" 1.5 ", "Infinity");
    texts.focalLengths = {"24", "85mm"};
    texts.sensor = "full-frame";
    texts.stops = "half";
    texts.units = "meters";
    const FocusOptionsResult kit = ReadFocusOptions(texts);
    ASSERT_EQ(kit.requests.size(), 2u) << Lines(kit).front();
    // Requests keep the order in which the focal lengths were typed, so index 1 is the 85 mm lens,
    // and its mm suffix is accepted.
    EXPECT_EQ(kit.requests[1].focalLengthMm, 85);
    // The full-frame sensor brings its own circle of 0.03 mm in place of the default 0.02 mm.
    EXPECT_EQ(kit.requests[1].circleOfConfusionMm, 0.03);
    EXPECT_EQ(kit.requests[1].nearWanted, 1.5);
    EXPECT_EQ(kit.requests[1].units, DistanceUnits::Metres);
    EXPECT_EQ(kit.requests[1].series, StopSeries::Half);

    texts = Texts("1.5", "30");
    texts.focalLengths = {"150"};
    texts.fNumber = "f/5.6";
    texts.overlap = "30%";
    texts.units = "feet-inches";
    const StackOptionsResult stack = ReadStackOptions(texts);
    ASSERT_TRUE(stack.request.has_value());
    EXPECT_EQ(stack.request->fNumber, 5.6);
    EXPECT_EQ(stack.request->overlapPercent, 30);
    EXPECT_EQ(stack.request->farWanted, 30);
    // Feet-inches is not a unit of its own: the request is in feet, and feetAndInches is set
    // beside it.
    EXPECT_EQ(stack.request->units, DistanceUnits::Feet);
    EXPECT_TRUE(stack.request->feetAndInches);
}

TEST(SceneOptions, CircleOfConfusionFromPixels) {
    SceneOptionTexts texts = Texts();
    texts.sensor = "full-frame";
    texts.megapixels = "45";
    const FocusOptionsResult byMegapixels = ReadFocusOptions(texts);
    ASSERT_EQ(byMegapixels.requests.size(), 1u);
    // The pixels decide here, not the sensor's usual 0.03 mm: 36 x 24 mm over 45 million pixels
    // gives a pitch of 0.00438 mm, and the circle is twice that.
    EXPECT_EQ(byMegapixels.requests[0].circleOfConfusionMm, 0.0087635609200826577);

    // Start afresh: a pixel pitch together with the sensor left from above would be refused.
    texts = Texts();
    texts.pixelPitch = "4.38";
    const StackOptionsResult byPitch = ReadStackOptions(texts);
    ASSERT_TRUE(byPitch.request.has_value());
    // 4.38 um is 0.00438 mm, doubled to 0.00876 mm; a pitch needs no sensor size.
    EXPECT_EQ(byPitch.request->circleOfConfusionMm, 0.00876);

    // A pitch of 60 um gives 0.12 mm: the question first, as for a typed circle.
    texts.pixelPitch = "60";
    const StackOptionsResult large = ReadStackOptions(texts);
    ASSERT_EQ(large.problems.size(), 1u);
    EXPECT_TRUE(large.problems[0].needsConfirmation);
    EXPECT_NE(large.problems[0].message.find("0.12 mm, above 0.1 mm"), std::string::npos);
    // Nothing else changes between the two readings, so the confirmation alone turns the question
    // into a request.
    texts.confirmLargeCircleOfConfusion = true;
    EXPECT_TRUE(ReadStackOptions(texts).request.has_value());
}

TEST(SceneOptions, ProblemsInOptionOrderWithTheirFixes) {
    struct Case {
        SceneOptionTexts texts;
        Lines_ problems;
    };
    // Each case changes a fresh copy of Texts(), so nothing carries over from one case to the next
    // and the row shows just what causes its problems.
    const auto with = [](auto change) {
        SceneOptionTexts texts = Texts();
        change(texts);
        return texts;
    };
    const Case cases[] = {
        {with([](SceneOptionTexts& t) {
             // The megapixels are valid here; the sensor is blamed because film has no pixels to
             // count, and no second problem follows for the megapixels.
             t.sensor = "6x6";
             t.megapixels = "45";
         }),
         {"--sensor: '6x6' is film, which has no pixels: give a circle of confusion, or "
          "megapixels with a digital sensor (compact, one-inch, four-thirds, aps-c-canon, aps-c, "
          "full-frame, medium-format)"}},
        {with([](SceneOptionTexts& t) { t.megapixels = "45"; }),
         {"--megapixels: megapixels need the sensor they are on, for its size: one of compact, "
          "one-inch, four-thirds, aps-c-canon, aps-c, full-frame, medium-format"}},
        {with([](SceneOptionTexts& t) {
             t.sensor = "full-frame";
             t.megapixels = "45MP";
         }),
         {"--megapixels: '45MP' is not a number: megapixels are, written as the number alone (45)"}},
        {with([](SceneOptionTexts& t) {
             t.circleOfConfusion = "0.03";
             t.pixelPitch = "4";
         }),
         {"--pixel-pitch: a pixel pitch and a circle of confusion were both given: give one of "
          "them"}},
        {with([](SceneOptionTexts& t) {
             t.sensor = "aps-c";
             t.pixelPitch = "4";
         }),
         {"--pixel-pitch: a pixel pitch and a sensor were both given: give one of them (or the "
          "sensor with its megapixels)"}},
        {with([](SceneOptionTexts& t) { t.pixelPitch = "4.4 µm"; }),
         {"--pixel-pitch: '4.4 µm' is not a number: the pixel pitch is in micrometres, written "
          "as the number alone (4.4)"}},
        {with([](SceneOptionTexts& t) {
             // A unit after a distance is refused even when it agrees with the units option,
             // unlike the mm after a focal length.
             t.nearDistance = "2m";
             t.farDistance = "0";
             t.units = "metres";
         }),
         {"--near: '2m' is not a distance: give the number alone (2)",
          "--far: '0' is not a distance: use a number above 0 and at most 1000000, or inf"}},
        {with([](SceneOptionTexts& t) {
             // Infinity is accepted for the far limit alone, so the message for the near limit
             // does not offer it. An empty text counts as missing, not as a malformed number.
             t.nearDistance = "inf";
             t.farDistance = "";
         }),
         {"--near: 'inf' is not a distance: use a number above 0 and at most 1000000",
          "--far: the far limit (a distance or inf) is missing"}},
        {with([](SceneOptionTexts& t) {
             t.nearDistance = "10";
             t.farDistance = "5";
         }),
         {"--far: the near limit 10 feet is not before the far limit 5 feet: the near limit "
          "comes first"}},
        {with([](SceneOptionTexts& t) {
             // Reading goes on after the first problem, so three bad options give three lines, in
             // this fixed order.
             t.focalLengths = {"abc"};
             t.stops = "quarter";
             t.units = "yards";
         }),
         {"--focal-length: 'abc' is not a number: use a focal length from 1 to 10000 mm (24 35 "
          "50)",
          "--stops: 'quarter' is not one of the series of stops: full, half, third",
          "--units: 'yards' is not one of the units: feet, metres (or meters), feet-inches"}},
        {with([](SceneOptionTexts& t) { t.focalLengths = {"0"}; }),
         {"--focal-length: '0' is not a focal length: use a number above 0 mm (24 35 50)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(ReadFocusOptions(c.texts)), c.problems);
        // One bad option is enough to leave no requests at all, even when the focal lengths are
        // valid.
        EXPECT_TRUE(ReadFocusOptions(c.texts).requests.empty());
    }
}

TEST(SceneOptions, StackProblems) {
    struct Case {
        SceneOptionTexts texts;
        Lines_ problems;
    };
    const auto with = [](auto change) {
        SceneOptionTexts texts = Texts();
        change(texts);
        return texts;
    };
    // The first row is input that the focus reader would turn into two requests; a stack plan
    // takes one lens only.
    const Case cases[] = {
        {with([](SceneOptionTexts& t) { t.focalLengths = {"24", "50"}; }),
         {"--focal-length: a plan is for one lens: give one focal length, not 2"}},
        {with([](SceneOptionTexts& t) { t.fNumber = ""; }),
         {"--f-number: the f-number is missing"}},
        {with([](SceneOptionTexts& t) { t.fNumber = "f/0"; }),
         {"--f-number: 'f/0' is not an f-number: use a number from 0.5 to 1024"}},
        {with([](SceneOptionTexts& t) { t.overlap = "95"; }),
         {"--overlap: the overlap 95% is not from 0 to 90%"}},
        {with([](SceneOptionTexts& t) { t.overlap = "30 percent"; }),
         {"--overlap: '30 percent' is not a number: the overlap is in percent, written as the "
          "number alone (30)"}},
        {with([](SceneOptionTexts& t) {
             // 0.1 feet is 30.48 mm, short of the 50 mm focal length, so the comparison has to
             // bring both to one unit.
             t.nearDistance = "0.1";
             t.focalLengths = {"50"};
         }),
         {"--near: the near limit 0.1 feet is not beyond the focal length 50 mm: a lens cannot "
          "be sharp that near"}},
    };
    for (const Case& c : cases) {
        const StackOptionsResult result = ReadStackOptions(c.texts);
        EXPECT_EQ(Lines(result), c.problems);
        EXPECT_FALSE(result.request.has_value());
    }
}
