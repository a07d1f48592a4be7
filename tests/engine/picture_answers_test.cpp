// The answers about how the picture will look: sensor sizes, the blur of a point off the focus,
// the angles of view and framing, the same picture on another camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "arctangent.h"
#include "blur_answer.h"
#include "dof_answer.h"
#include "equivalent_answer.h"
#include "frame_answer.h"
#include "sensor_size.h"

namespace {

constexpr double INF = HUGE_VAL;
constexpr double PI = 3.141592653589793;

// The bit patterns of doubles of one sign, read as integers, are in the order of the values, and
// neighbouring doubles differ by 1; the difference therefore counts the steps between them. Both
// arguments must have the same sign, since the sign is the integer's top bit and the subtraction
// across zero counts nothing useful. The callers compare values that are zero or above.
std::int64_t UlpsApart(double a, double b) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    return x > y ? x - y : y - x;
}

SensorFormat Preset(const char* name) {
    const SensorPreset* preset = FindSensorPreset(name);
    // EXPECT and not ASSERT, which needs a function returning void. An unknown name is recorded as
    // a failure and an empty format returned, so the null pointer is not dereferenced.
    EXPECT_NE(preset, nullptr) << name;
    return preset != nullptr ? SensorFormatOf(*preset) : SensorFormat{};
}

// ---- A strict reading of the writers' JSON: an array of flat objects, CR LF line ends.

struct JsonValue {
    // kind has no default, so whoever makes a value must name it. number counts only for Number
    // and text only for String; the other kinds leave both at their defaults.
    enum Kind { Number, Null, True, False, String } kind;
    double number = 0;
    std::string text{};
};
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;

// A cursor, at_, moves over the text as each literal piece is matched, spaces and line ends
// included, so a change of layout fails as surely as a wrong value. Failures are recorded and
// reading goes on. The loops still end, because they repeat only when Take has matched a comma and
// moved the cursor.
class JsonReader {
public:
    // Only a reference is kept, so the text must outlive the reader. A call such as
    // JsonReader(Written(...)).Array() meets this: the temporary string lives to the end of the
    // full expression, and the objects returned hold their own strings.
    explicit JsonReader(const std::string& text) : text_(text) {}

    // The objects, or none with a failure recorded when the text is not such an array.
    std::vector<JsonObject> Array() {
        std::vector<JsonObject> objects;
        Expect("[\r\n");
        // The object is read before a comma is looked for, so an empty array is a failure too.
        do {
            objects.push_back(Object());
        } while (Take(",\r\n"));
        Expect("\r\n]\r\n");
        EXPECT_EQ(at_, text_.size()) << "after the array";
        return objects;
    }

private:
    bool Take(const char* literal) {
        const std::size_t size = std::strlen(literal);
        // compare cuts the length to what is left of the text, so a literal that runs past the end
        // is a mismatch and not a read beyond it. The cursor moves only on a match, which lets
        // Value and the loops try one literal after another.
        if (text_.compare(at_, size, literal) != 0) return false;
        at_ += size;
        return true;
    }
    void Expect(const char* literal) {
        EXPECT_TRUE(Take(literal)) << "expected '" << literal << "' at " << text_.substr(at_, 40);
    }
    std::string String() {
        Expect("\"");
        std::string value;
        while (at_ < text_.size() && text_[at_] != '"') {
            // The character after a backslash is taken as it stands, so an escaped quote joins the
            // value and does not end the string.
            if (text_[at_] == '\\') ++at_;  // the writers escape only '"' and '\' here
            value += text_[at_++];
        }
        Expect("\"");
        return value;
    }
    JsonValue Value() {
        JsonValue value{JsonValue::Number};
        // The words are tried before strtod, which is left with whatever is neither a word nor a
        // string.
        if (Take("null")) return {JsonValue::Null};
        if (Take("true")) return {JsonValue::True};
        if (Take("false")) return {JsonValue::False};
        if (at_ < text_.size() && text_[at_] == '"') return {JsonValue::String, 0, String()};
        // strtod stops at the comma or line end after the number, and end tells how far to move.
        // It would also accept inf and nan, which JSON does not have; ExpectNumber catches those,
        // as it wants the kind Null for them.
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        value.number = std::strtod(start, &end);
        // With no number here end equals start: the failure is recorded and the cursor stays where
        // it is.
        EXPECT_NE(end, start) << text_.substr(at_, 40);
        at_ += static_cast<std::size_t>(end - start);
        return value;
    }
    JsonObject Object() {
        JsonObject object;
        Expect("  {\r\n");
        do {
            Expect("    ");
            // Key, colon and value must be consumed in this order. The key gets its own statement
            // because the order in which a call's arguments are evaluated is not fixed.
            std::string key = String();
            Expect(": ");
            object.emplace_back(std::move(key), Value());
        } while (Take(",\r\n"));
        Expect("\r\n  }");
        return object;
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

// The keys come in the order they were written, repeats included, so comparing the list pins the
// order of the fields as well as their names. The tests that pick a field by its index rely on
// that.
std::vector<std::string> Keys(const JsonObject& object) {
    std::vector<std::string> keys;
    for (const auto& field : object) keys.push_back(field.first);
    return keys;
}

// A number of an object read back: the same double as the figure, null for an infinity or a NaN.
void ExpectNumber(const JsonObject& object, const std::string& key, double expected) {
    for (const auto& [name, value] : object) {
        if (name != key) continue;
        // JSON has no notation for an infinity or a NaN, so the writers must give null for them.
        if (!std::isfinite(expected)) {
            EXPECT_EQ(value.kind, JsonValue::Null) << key;
        } else {
            EXPECT_EQ(value.kind, JsonValue::Number) << key;
            // Exact equality, with no tolerance: the JSON must carry enough digits to read back as
            // the very same double.
            EXPECT_EQ(value.number, expected) << key;
        }
        // The first field of that name decides; the failure below is reached only when the key is
        // absent.
        return;
    }
    ADD_FAILURE() << "no key " << key;
}

// The request is taken by value, so setting the format here leaves the caller's own request as it
// was and the same one can be written again as text or JSON. Write is one of the writers, called
// with the request and a sink and returning whether it finished.
template <class Request, class Write>
std::string Written(Request request, AnswerFormat format, Write write) {
    request.format = format;
    StringChartSink sink;
    EXPECT_TRUE(write(request, sink));
    return sink.text();
}

// A sink that takes a number of writes, then refuses.
class CountingSink final : public ChartSink {
public:
    explicit CountingSink(int accepted) : accepted_(accepted) {}
    bool Write(std::string_view bytes) override {
        // The bytes are copied and counted before the answer is given, so a refused write is
        // recorded too: with 0 accepted, writes holds one entry after the first refusal.
        writes.emplace_back(bytes);
        return static_cast<int>(writes.size()) <= accepted_;
    }
    std::vector<std::string> writes;

private:
    int accepted_;
};

// Valid as it stands, so a test that changes one field knows that any problem found comes from
// that field. It has no sensor size, which leaves the share of the frame without a value until a
// test sets one.
BlurRequest PortraitBlur() {
    BlurRequest request;
    request.focalLengthsMm = {85};
    request.circleOfConfusionMm = 0.03;
    request.fNumbers = {1.4};
    request.focusDistances = {3};
    request.backgrounds = {5};
    request.units = AnswerUnits::Metres;
    return request;
}

// No focus distance is set, which the frame writer takes as infinity.
FrameRequest FullFrameFifty() {
    FrameRequest request;
    request.focalLengthsMm = {50};
    request.sensorSize = SensorSize{36, 24};
    request.units = AnswerUnits::Metres;
    return request;
}

// No circle of confusion is set, so the one of the sensor's preset, 0.015 mm, is used.
EquivalentRequest FourThirdsToFullFrame() {
    EquivalentRequest request;
    request.focalLengthsMm = {25};
    request.fNumbers = {1.4};
    request.sensor = Preset("four-thirds");
    request.toSensor = Preset("full-frame");
    return request;
}

}  // namespace

// ---- Sensor sizes

TEST(SensorSize, ReadAsAUserWritesIt) {
    // The literals with hex escapes are split in two because an escape takes every hex digit that
    // follows: unsplit, \x97 would swallow the 15 of 15.6.
    const struct {
        const char* typed;
        double widthMm;
        double heightMm;
    } cases[] = {
        {"23.5x15.6", 23.5, 15.6},
        {" 23.5 X 15.6 ", 23.5, 15.6},
        {"23.5\xC3\x97" "15.6", 23.5, 15.6},  // U+00D7, the multiplication sign
        {"\xC2\xA0" "36mm x 24mm\xC2\xA0", 36, 24},  // no-break spaces around
        {"36 mm x 24 mm", 36, 24},
        {"15.6x23.5", 23.5, 15.6},  // the longer side is the width
        {"56x56", 56, 56},
        {"23,5x15,6", 23.5, 15.6},  // each side a number alone: decimal commas taken
    };
    for (const auto& c : cases) {
        const SensorSizeReading reading = ReadSensorSize(c.typed);
        // ASSERT, because the lines below dereference the size.
        ASSERT_TRUE(reading.size.has_value()) << c.typed << ": " << reading.problem;
        EXPECT_EQ(reading.size->widthMm, c.widthMm) << c.typed;
        EXPECT_EQ(reading.size->heightMm, c.heightMm) << c.typed;
    }
}

TEST(SensorSize, RefusedWithTheValueAsTyped) {
    const std::string parted = " is not a sensor size: give the width and height in millimetres "
                               "parted by an x (23.5x15.6)";
    // Text that does not split into two sides gets the general message; with two sides the message
    // names the side at fault. Zero and below are told apart from the range, so 0 is \"not above
    // zero\" while 0.01 is outside 0.1 to 1000 mm. An infinity counts as a number out of range, a
    // NaN as no number. Characters that would not show, such as a no-break space or a control
    // character, are quoted as escapes.
    const std::pair<const char*, std::string> cases[] = {
        {"", "''" + parted},
        {"36", "'36'" + parted},
        {"36 x", "'36 x'" + parted},
        {"36x24x12", "'36x24x12'" + parted},
        {"0x15.6", "'0x15.6' is not a sensor size: '0' is not above zero"},
        {"36x-24", "'36x-24' is not a sensor size: '-24' is not above zero"},
        {"abcx15", "'abcx15' is not a sensor size: 'abc' is not a number"},
        {"nanx24", "'nanx24' is not a sensor size: 'nan' is not a number"},
        {"infx24", "'infx24' is not a sensor size: 'inf' is outside 0.1 to 1000 mm"},
        {"36x0.01", "'36x0.01' is not a sensor size: '0.01' is outside 0.1 to 1000 mm"},
        {"36\xC2\xA0x24\x01", "'36\\u00a0x24\\u0001' is not a sensor size: '24\\u0001' is not a "
                              "number: '24' is followed by '\\u0001'"},
    };
    for (const auto& [typed, message] : cases) {
        const SensorSizeReading reading = ReadSensorSize(typed);
        EXPECT_FALSE(reading.size.has_value()) << typed;
        EXPECT_EQ(reading.problem, message) << typed;
    }
}

TEST(SensorSize, PresetsUnderTheirNamesWithTheirCircleOfConfusion) {
    // The preset's name is not its size in centimetres: 6x7 is 70 by 56 mm, with the longer side
    // as the width.
    const SensorFormat sixBySeven = Preset("6x7");
    EXPECT_EQ(sixBySeven.name, "6x7");
    EXPECT_EQ(sixBySeven.size.widthMm, 70);
    EXPECT_EQ(sixBySeven.size.heightMm, 56);
    EXPECT_EQ(sixBySeven.circleOfConfusionMm, 0.062);
    // The name is trimmed at its ends but keeps the spaces within. A size that was typed has no
    // circle of confusion of its own, which 0 stands for; CheckEquivalentRequest then asks for
    // one.
    const SensorFormat typed = SensorFormatOf(" 23.5 x 15.6 ", {23.5, 15.6});
    EXPECT_EQ(typed.name, "23.5 x 15.6");
    EXPECT_EQ(typed.circleOfConfusionMm, 0);
    EXPECT_EQ(SensorDiagonalMm({36, 24}), std::sqrt(36.0 * 36 + 24 * 24));
}

// ---- The engine's arctangent

TEST(Arctangent, WithinAUnitInTheLastPlaceOfTheLibrarysAndOdd) {
    // Adding 1e-17 to 1/32 gives the very next double, as the doubles there are about 7e-18 apart,
    // so both sides of that point are tried.
    std::vector<double> arguments = {0, 1e-300, 1.0 / 32, 1.0 / 32 + 1e-17, 0.5, 1, 2, 1e300, INF};
    // Steps by a ratio and not by a sum, so every power of ten gets the same share: about 3,000
    // arguments over eighteen decades.
    for (double x = 1e-9; x < 1e9; x *= 1.0137) arguments.push_back(x);
    for (int k = 0; k <= 64; ++k) arguments.push_back(k / 64.0);
    for (const double x : arguments) {
        // The arguments are zero or positive, and so are both arctangents, as UlpsApart needs.
        EXPECT_LE(UlpsApart(Arctangent(x), std::atan(x)), 1) << x;
        EXPECT_EQ(Arctangent(-x), -Arctangent(x)) << x;
    }
    EXPECT_EQ(Arctangent(INF), 1.5707963267948966);
    EXPECT_TRUE(std::isnan(Arctangent(NAN)));
}

// ---- Blur

TEST(BlurAnswer, WorkedValues) {
    // 85 mm at f/1.4 focused at 3 m: a point at 5 m is a disc of 0.708 mm on the sensor.
    const BlurAnswer portrait = ComputeBlurAnswer(85, 0.03, 1.4, 3, 5, DistanceUnits::Metres, 36);
    // By hand: 85^2 / 1.4 is 5160.7, divided by 3000 - 85 gives 1.7704, and times |5 - 3| / 5 =
    // 0.4 gives 0.708 mm. The last argument of the call is the sensor's width, used only for the
    // share of the frame: 0.708 of 36 mm is 1.97%.
    EXPECT_NEAR(portrait.blurMm, 0.7081597647635385, 1e-15);
    EXPECT_EQ(BlurFigureText(portrait, BlurFigure::BlurMm, AnswerUnits::Metres), "0.708 mm");
    EXPECT_EQ(portrait.blurCocs, portrait.blurMm / 0.03);
    EXPECT_FALSE(portrait.sharp);
    EXPECT_EQ(portrait.blurFramePercent, 100 * portrait.blurMm / 36);
    EXPECT_NEAR(portrait.blurAtSubjectMm, 85 / 1.4 * 0.4, 1e-13);

    // At infinity: f^2 / (N (s - f)) on the sensor, the aperture f / N at the subject.
    const BlurAnswer far = ComputeBlurAnswer(85, 0.03, 1.4, 3, INF, DistanceUnits::Metres, 0);
    // The factor |D - s| / D tends to 1 as D grows, but worked out at infinity it would be inf /
    // inf, a NaN. The exact comparison pins that infinity yields the limit itself.
    EXPECT_EQ(far.blurMm, 85.0 * 85 / (1.4 * (3000 - 85)));
    EXPECT_EQ(far.blurAtSubjectMm, 85 / 1.4);
    // A sensor width of 0 means that none is known, so the share of the frame is a NaN and not a
    // division by zero.
    EXPECT_TRUE(std::isnan(far.blurFramePercent));

    // The focus itself is sharp; a foreground as far in front blurs more than a background
    // as far behind. Feet are turned into mm as the chart turns them.
    const BlurAnswer focus = ComputeBlurAnswer(50, 0.03, 8, 10, 10, DistanceUnits::Feet, 0);
    EXPECT_EQ(focus.blurMm, 0);
    EXPECT_TRUE(focus.sharp);
    // Both points are 2 feet from the focus, but the blur goes by |D - s| / D: 2/8 in front
    // against 2/12 behind.
    const double front = ComputeBlurAnswer(50, 0.03, 8, 10, 8, DistanceUnits::Feet, 0).blurMm;
    const double behind = ComputeBlurAnswer(50, 0.03, 8, 10, 12, DistanceUnits::Feet, 0).blurMm;
    EXPECT_GT(front, behind);
    EXPECT_NEAR(front, 2.0 / 8 * 50 * 50 / (8 * (10 * 304.8 - 50)), 1e-15);
}

TEST(BlurAnswer, IsTheCircleOfConfusionAtTheDepthOfFieldLimits) {
    // The limits are rounded doubles, and |D - s| magnifies their last bit by D / |D - s|: the
    // blur is the circle of confusion to within a few units in the last place times that.
    const struct {
        double focalLengthMm, circleOfConfusionMm, fNumber, focus;
        DistanceUnits units;
    } cases[] = {
        {50, 0.03, 8, 3, DistanceUnits::Metres},     {85, 0.03, 1.4, 3, DistanceUnits::Metres},
        {24, 0.02, 11, 10, DistanceUnits::Feet},     {200, 0.03, 4, 50, DistanceUnits::Feet},
        {35, 0.019, 5.6, 1.2, DistanceUnits::Metres}, {100, 0.0087, 2.8, 0.5, DistanceUnits::Metres},
    };
    for (const auto& c : cases) {
        const DofAnswer dof = ComputeDofAnswer(c.focalLengthMm, c.circleOfConfusionMm, c.fNumber,
                                               c.focus, c.units);
        for (const double limit : {dof.nearLimit, dof.farLimit}) {
            // Past the hyperfocal distance there is no far limit to test: the blur at infinity is
            // then still below the circle of confusion. 24 mm at f/11 with 0.02 mm reaches it at
            // about 2642 mm, or 8.7 feet, so its focus at 10 feet has only a near limit.
            if (std::isinf(limit)) continue;
            const BlurAnswer blur = ComputeBlurAnswer(c.focalLengthMm, c.circleOfConfusionMm,
                                                      c.fNumber, c.focus, limit, c.units, 0);
            // The narrower the depth of field, the larger this grows. 100 mm at f/2.8 and 0.5 m
            // with 0.0087 mm has limits about a thousandth away from the focus, so it is about
            // 1026 and roughly 4100 steps are allowed.
            const double magnified = limit / std::fabs(limit - c.focus);
            EXPECT_LE(static_cast<double>(UlpsApart(blur.blurMm, c.circleOfConfusionMm)),
                      4 * (1 + magnified))
                << c.focalLengthMm << " mm at " << c.focus << ", limit " << limit;
        }
    }
}

TEST(BlurAnswer, TextBlocksInLensFNumberFocusBackgroundOrder) {
    BlurRequest request = PortraitBlur();
    request.fNumbers = {1.4, 2.8};
    request.backgrounds = {5, INF};
    request.sensorSize = SensorSize{36, 24};
    const std::string text = Written(request, AnswerFormat::Text, WriteBlurAnswers);
    // The first block with the blank line that ends it: the 4 takes in the two CR LF pairs.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n") + 4),
              "85 mm at f/1.4, circle of confusion 0.03 mm, focused at 3.00 m, a point at 5.00 m\r\n"
              "Blur on the sensor:        0.708 mm\r\n"
              "In circles of confusion:   23.6, not sharp\r\n"
              "Of the frame's width:      1.97%\r\n"
              "Blur at the focus:         24.3 mm across the scene\r\n\r\n");
    std::vector<std::string> titles;
    // Takes the first line of each block, then jumps past the next blank line. No blank line
    // follows the last block, so find returns npos there and ends the loop. The titles show that
    // the background changes fastest and the f-number after it.
    for (std::size_t at = 0; at != std::string::npos;) {
        titles.push_back(text.substr(at, text.find("\r\n", at) - at));
        at = text.find("\r\n\r\n", at);
        if (at != std::string::npos) at += 4;
    }
    const std::string lens = "85 mm at f/";
    const std::string rest = ", circle of confusion 0.03 mm, focused at 3.00 m, a point at ";
    EXPECT_EQ(titles, (std::vector<std::string>{lens + "1.4" + rest + "5.00 m",
                                                lens + "1.4" + rest + "infinity",
                                                lens + "2.8" + rest + "5.00 m",
                                                lens + "2.8" + rest + "infinity"}));
    // Without a sensor size there is no share of the frame; feet and inches as dof writes them.
    request = PortraitBlur();
    request.units = AnswerUnits::FeetInches;
    request.focusDistances = {10};
    request.backgrounds = {10.5};
    // Wide enough to make the point sharp: 0.0829 mm of blur is 0.166 of 0.5 mm, below one circle
    // of confusion.
    request.circleOfConfusionMm = 0.5;
    EXPECT_EQ(Written(request, AnswerFormat::Text, WriteBlurAnswers),
              "85 mm at f/1.4, circle of confusion 0.5 mm, focused at 10' 0\", a point at 10' 6\"\r\n"
              "Blur on the sensor:        0.0829 mm\r\n"
              "In circles of confusion:   0.166, sharp\r\n"
              "Blur at the focus:         2.89 mm across the scene\r\n");
}

TEST(BlurAnswer, JsonReadsBackToTheAnswersDoubles) {
    BlurRequest request = PortraitBlur();
    // One point in front of the focus and one at infinity: both are blurred, so sharp is false for
    // each, and the infinite background must come out as null.
    request.backgrounds = {1.7, INF};
    request.sensorSize = SensorSize{23.6, 15.7};
    const std::string json = Written(request, AnswerFormat::Json, WriteBlurAnswers);
    const std::vector<JsonObject> objects = JsonReader(json).Array();
    ASSERT_EQ(objects.size(), 2u);
    // The indexes used below hang on this order: 3 is units, 8 blur_frame_percent and 10 sharp. A
    // new key in the middle moves them.
    const std::vector<std::string> keys = {
        "focal_length_mm", "coc_mm", "f_number", "units", "focus", "background", "blur_mm",
        "blur_cocs", "blur_frame_percent", "blur_at_subject_mm", "sharp"};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(Keys(objects[i]), keys);
        const BlurAnswer answer = ComputeBlurAnswer(85, 0.03, 1.4, 3, request.backgrounds[i],
                                                    DistanceUnits::Metres, 23.6);
        // Goes through the figures by number, so one added within BLUR_FIGURE_COUNT is tested
        // without a change here, provided that the JSON has a key for it.
        for (int f = 0; f < BLUR_FIGURE_COUNT; ++f) {
            const auto figure = static_cast<BlurFigure>(f);
            // Sharp is written as true or false, which ExpectNumber would refuse; it is checked by
            // its index below.
            if (figure == BlurFigure::Sharp) continue;
            ExpectNumber(objects[i], JsonKeyOfFigure(BlurFigureName(figure)),
                         BlurFigureValue(answer, figure));
        }
        EXPECT_EQ(objects[i][3].second.text, "metres");
        EXPECT_EQ(objects[i][10].second.kind, JsonValue::False);
    }
    // No sensor size: a null share of the frame; feet and inches are "feet".
    request.sensorSize.reset();
    request.units = AnswerUnits::FeetInches;
    // The background is now the focus itself, 3 feet in both places, so the blur is 0 and sharp
    // turns true.
    request.backgrounds = {3};
    const std::vector<JsonObject> plain =
        JsonReader(Written(request, AnswerFormat::Json, WriteBlurAnswers)).Array();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0][3].second.text, "feet");
    EXPECT_EQ(plain[0][8].second.kind, JsonValue::Null);
    EXPECT_EQ(plain[0][10].second.kind, JsonValue::True);
}

// ---- Frame

TEST(FrameAnswer, AnglesOfView) {
    // 50 mm on full frame at infinity: 39.6, 27.0 and 46.8 degrees.
    const FrameAnswer fifty = ComputeFrameAnswer(50, {36, 24}, INF, DistanceUnits::Metres);
    // An angle is twice the arctangent of half the side over the distance v from lens to sensor.
    // At infinity v is the focal length, so the width gives 36 / (2 * 50) = 0.36 and the height
    // 0.24.
    const struct {
        FrameFigure figure;
        double exact;
        const char* text;
    } angles[] = {
        {FrameFigure::AngleHorizontal, 2 * std::atan(0.36), "39.6 degrees"},
        {FrameFigure::AngleVertical, 2 * std::atan(0.24), "27.0 degrees"},
        {FrameFigure::AngleDiagonal, 2 * std::atan(std::sqrt(36.0 * 36 + 24 * 24) / 100), "46.8 degrees"},
    };
    for (const auto& angle : angles) {
        EXPECT_NEAR(FrameFigureValue(fifty, angle.figure), angle.exact * 180 / PI, 1e-12);
        EXPECT_EQ(FrameFigureText(fifty, angle.figure, AnswerUnits::Metres), angle.text);
    }
    // At infinity no magnification is given and the frame has no bounds: a NaN for the first, an
    // infinity for the second. The text leaves out both lines and the JSON writes null.
    EXPECT_TRUE(std::isnan(fifty.magnification));
    EXPECT_TRUE(std::isinf(fifty.frameWidth));

    // Focused nearer, the lens moves out to v = f s / (s - f) and the angles narrow; at 1:1
    // (s = 2 f) the frame is the sensor's size.
    const FrameAnswer macro = ComputeFrameAnswer(100, {36, 24}, 0.2, DistanceUnits::Metres);
    EXPECT_EQ(macro.magnification, 1);
    EXPECT_EQ(macro.frameWidth, 0.036);
    EXPECT_EQ(macro.frameHeight, 0.024);
    EXPECT_NEAR(macro.angleHorizontalDeg, 2 * std::atan(36.0 / 400) * 180 / PI, 1e-12);
}

TEST(FrameAnswer, AWantedFrameGivesItsFocusAndItself) {
    const struct {
        FrameBy by;
        double focalLengthMm;
        double size;
        AnswerUnits units;
    } cases[] = {
        {FrameBy::FrameWidth, 35, 6, AnswerUnits::Metres},
        {FrameBy::FrameWidth, 50, 3, AnswerUnits::FeetInches},
        {FrameBy::FrameHeight, 85, 0.7, AnswerUnits::Metres},
        {FrameBy::FrameHeight, 200, 9.1, AnswerUnits::Feet},
    };
    for (const auto& c : cases) {
        const DistanceUnits units = PictureDistanceUnits(c.units);
        const FrameAnswer answer = ComputeFrameAnswerFor(c.focalLengthMm, {36, 24}, c.by, c.size, units);
        const bool byWidth = c.by == FrameBy::FrameWidth;
        // The size asked must come back unchanged. Worked out again from the rounded focus, it
        // could differ in its last bits.
        EXPECT_EQ(byWidth ? answer.frameWidth : answer.frameHeight, c.size);
        // The other side follows from the sensor's proportions: 6 m across gives 6 * 24 / 36 = 4 m
        // up.
        EXPECT_EQ(byWidth ? answer.frameHeight : answer.frameWidth,
                  byWidth ? c.size * 24 / 36 : c.size * 36 / 24);
        // The focus frames it: the forward answer at that focus gives the size back.
        const FrameAnswer there = ComputeFrameAnswer(c.focalLengthMm, {36, 24}, answer.focus, units);
        // Here the size does go through the rounded focus, so a small relative error is allowed.
        // The angles are compared exactly, as both answers have the same focus.
        EXPECT_NEAR(byWidth ? there.frameWidth : there.frameHeight, c.size, c.size * 1e-14);
        EXPECT_EQ(there.angleDiagonalDeg, answer.angleDiagonalDeg);
    }
    // In the JSON too, the width asked is the width written.
    FrameRequest request = FullFrameFifty();
    request.by = FrameBy::FrameWidth;
    request.frameSizes = {6};
    request.focalLengthsMm = {35, 50};
    const std::vector<JsonObject> objects =
        JsonReader(Written(request, AnswerFormat::Json, WriteFrameAnswers)).Array();
    ASSERT_EQ(objects.size(), 2u);
    for (const JsonObject& object : objects) ExpectNumber(object, "frame_width", 6);
}

TEST(FrameAnswer, TextAndJson) {
    FrameRequest request = FullFrameFifty();
    request.focusDistances = {INF, 2};
    const std::string text = Written(request, AnswerFormat::Text, WriteFrameAnswers);
    EXPECT_EQ(text,
              "50 mm on 36 x 24 mm, focused at infinity\r\n"
              "Angle across:              39.6 degrees\r\n"
              "Angle up:                  27.0 degrees\r\n"
              "Angle along the diagonal:  46.8 degrees\r\n"
              "\r\n"
              "50 mm on 36 x 24 mm, focused at 2.00 m\r\n"
              "Angle across:              38.7 degrees\r\n"
              "Angle up:                  26.3 degrees\r\n"
              "Angle along the diagonal:  45.7 degrees\r\n"
              "Magnification:             0.0256\r\n"
              "Frame at the focus:        1.40 m across, 0.936 m up\r\n");
    // The request now asks for a frame height, so the title's focus comes from it and not from the
    // distances still set above: 50 * (1 + 2000 / 24) is 4217 mm, or 4.22 m.
    request.by = FrameBy::FrameHeight;
    request.frameSizes = {2};
    // 58 characters are the whole first line and its CR, so anything added after \"up\" fails.
    EXPECT_EQ(Written(request, AnswerFormat::Text, WriteFrameAnswers).substr(0, 58),
              "50 mm on 36 x 24 mm, focused at 4.22 m to frame 2.00 m up\r");

    // No focus is infinity; JSON nulls for it.
    request = FullFrameFifty();
    request.focalLengthsMm = {24, 50};
    const std::vector<JsonObject> objects =
        JsonReader(Written(request, AnswerFormat::Json, WriteFrameAnswers)).Array();
    ASSERT_EQ(objects.size(), 2u);
    const std::vector<std::string> keys = {
        "focal_length_mm", "sensor_width_mm", "sensor_height_mm", "units", "focus",
        "magnification", "angle_horizontal_deg", "angle_vertical_deg", "angle_diagonal_deg",
        "frame_width", "frame_height"};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(Keys(objects[i]), keys);
        const FrameAnswer answer = ComputeFrameAnswer(request.focalLengthsMm[i], {36, 24}, INF,
                                                      DistanceUnits::Metres);
        for (int f = 0; f < FRAME_FIGURE_COUNT; ++f) {
            const auto figure = static_cast<FrameFigure>(f);
            // The focus, the magnification and the frame's two sides are infinite or NaN here, so
            // ExpectNumber wants null for them and numbers for the rest.
            ExpectNumber(objects[i], JsonKeyOfFigure(FrameFigureName(figure)),
                         FrameFigureValue(answer, figure));
        }
    }
}

// ---- Distances from the sensor plane

// From the sensor, an answer is the lens's answer at the lens's distances: the focus D as
// FocusFromLens gives it, a point B less the lens's place v in front of the sensor, the frame's
// focus s plus its v; the distances written are those typed. The magnification is dof's.
TEST(PictureAnswers, FromTheSensorPlaneAreTheLenssAnswersAtTheLenssDistances) {
    // The 100 mm row has its focus at exactly 4 f, the nearest from the sensor, where lens and
    // subject are each 0.2 m from the lens's place; its background lies in front of the focus.
    const struct {
        double focalLengthMm, focus, background;
        DistanceUnits units;
    } cases[] = {
        {50, 0.3, 0.5, DistanceUnits::Metres}, {50, 0.3, INF, DistanceUnits::Metres},
        {100, 0.4, 0.3, DistanceUnits::Metres}, {24, 2, 30, DistanceUnits::Feet},
        {200, 50, 3, DistanceUnits::Feet},
    };
    for (const auto& c : cases) {
        // The focal length is turned into the units of the distance, as FocusFromLens and
        // LensToSensor work in one unit throughout.
        const double f = c.focalLengthMm / MillimetresPerChartUnit(c.units);
        // The lens's distance u and its image distance v add up to D, with 1/u + 1/v = 1/f. For 50
        // mm and D = 300 mm, u = (300 + sqrt(300^2 - 4 * 50 * 300)) / 2 = 236.6 mm and v = 63.4
        // mm. Below D = 4 f the root has no real value.
        const double u = FocusFromLens(c.focus, f);
        const double v = LensToSensor(u, f);
        const BlurAnswer fromSensor = ComputeBlurAnswer(c.focalLengthMm, 0.03, 2.8, c.focus,
                                                        c.background, c.units, 36,
                                                        DistanceOrigin::Sensor);
        // The point is counted from the lens by taking off v; an infinite background stays
        // infinite.
        const BlurAnswer fromLens = ComputeBlurAnswer(c.focalLengthMm, 0.03, 2.8, u,
                                                      c.background - v, c.units, 36);
        EXPECT_EQ(fromSensor.focus, c.focus);
        EXPECT_EQ(fromSensor.background, c.background);
        EXPECT_EQ(fromSensor.blurMm, fromLens.blurMm) << c.focalLengthMm << " at " << c.focus;
        EXPECT_EQ(fromSensor.blurAtSubjectMm, fromLens.blurAtSubjectMm);

        const FrameAnswer frame = ComputeFrameAnswer(c.focalLengthMm, {36, 24}, c.focus, c.units,
                                                     DistanceOrigin::Sensor);
        EXPECT_EQ(frame.focus, c.focus);
        EXPECT_EQ(frame.frameWidth, ComputeFrameAnswer(c.focalLengthMm, {36, 24}, u, c.units).frameWidth);
        const DofAnswer dof = ComputeDofAnswer(c.focalLengthMm, 0.03, 2.8, c.focus, c.units,
                                               DistanceOrigin::Sensor);
        // A tolerance here, as the comparison is between two different answers and not one
        // calculation fed with the same numbers.
        EXPECT_NEAR(frame.magnification, dof.magnification, 1e-12 * dof.magnification);

        const FrameAnswer framing = ComputeFrameAnswerFor(c.focalLengthMm, {36, 24},
                                                          FrameBy::FrameWidth, 3, c.units,
                                                          DistanceOrigin::Sensor);
        const FrameAnswer framingFromLens =
            ComputeFrameAnswerFor(c.focalLengthMm, {36, 24}, FrameBy::FrameWidth, 3, c.units);
        // The frame's size fixes the distance from the lens; the distance from the sensor is
        // longer by v. The lens's own answer is therefore worked out first and v added to it.
        EXPECT_EQ(framing.focus, framingFromLens.focus + LensToSensor(framingFromLens.focus, f));
        EXPECT_EQ(framing.frameWidth, 3);
    }

    // Refused from the sensor: a focus nearer than 4 f, a point behind the lens; infinity taken.
    BlurRequest blur;
    blur.focalLengthsMm = {50, 100};
    blur.fNumbers = {2};
    blur.focusDistances = {0.3};
    // 0.05 m is behind the lens as well: the 50 mm lens stands 63.4 mm in front of the sensor. The
    // single problem expected below shows that a refused focus is reported without the backgrounds
    // that depend on it.
    blur.backgrounds = {0.05, INF};
    blur.units = AnswerUnits::Metres;
    blur.from = DistanceOrigin::Sensor;
    std::vector<PictureProblem> problems = CheckBlurRequest(blur);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, PictureField::Focus);
    EXPECT_EQ(problems[0].value, "0.3");
    // Without the 100 mm lens, which needs at least 0.4 m, the focus of 0.3 m is good and the
    // background's own problem comes out.
    blur.focalLengthsMm = {50};
    problems = CheckBlurRequest(blur);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, PictureField::Background);
    EXPECT_EQ(problems[0].value, "0.05");
    blur.backgrounds = {0.0634, INF};  // just beyond the lens's 63.4 mm
    EXPECT_TRUE(CheckBlurRequest(blur).empty());
    FrameRequest frame;
    frame.focalLengthsMm = {50};
    frame.sensorSize = SensorSize{36, 24};
    // 4 f is 200 mm for this lens, so 0.19 m falls short, while infinity in the same list is
    // accepted.
    frame.focusDistances = {0.19, INF};
    frame.units = AnswerUnits::Metres;
    frame.from = DistanceOrigin::Sensor;
    problems = CheckFrameRequest(frame);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "the focus 0.19 metres from the sensor plane is nearer than a "
                                   "50 mm lens focuses: at least 0.2 metres");
}

// ---- Equivalent

TEST(EquivalentAnswer, FourThirdsIsHalfOfFullFrame) {
    // 25 mm f/1.4 on Four Thirds is about 50 mm f/2.8 on full frame.
    const EquivalentRequest request = FourThirdsToFullFrame();
    const EquivalentAnswer answer =
        ComputeEquivalentAnswer(25, 1.4, 0, *request.sensor, *request.toSensor);
    // Not quite 2: the diagonals are 43.27 mm and 21.64 mm, a ratio of 1.9994, hence the
    // tolerances on the figures that come from it.
    EXPECT_NEAR(answer.ratio, 2, 0.001);
    EXPECT_NEAR(answer.equivalentFocalLengthMm, 50, 0.05);
    EXPECT_NEAR(answer.equivalentFNumber, 2.8, 0.01);
    EXPECT_EQ(answer.circleOfConfusionMm, 0.015);  // the sensor's own
    // The circle of confusion grows with the diagonal, as the focal length and the f-number do, so
    // that it stays the same share of the picture.
    EXPECT_EQ(answer.equivalentCircleOfConfusionMm, 0.015 * answer.ratio);
    EXPECT_EQ(answer.nearestThirdStopMark, 2.8);
    EXPECT_EQ(Written(request, AnswerFormat::Text, WriteEquivalentAnswers),
              "25 mm at f/1.4 on four-thirds (17.3 x 13 mm), circle of confusion 0.015 mm\r\n"
              "The same picture on:       full-frame (36 x 24 mm)\r\n"
              "Ratio of the diagonals:    2.00\r\n"
              "Focal length:              50.0 mm\r\n"
              "f-number:                  f/2.80, nearest third-stop mark f/2.8\r\n"
              "Circle of confusion:       0.0300 mm\r\n");
}

TEST(EquivalentAnswer, NearestThirdStopMark) {
    // The nearest in stops, not in difference; none a sixth of a stop beyond the series.
    const SensorFormat same = SensorFormatOf("36x24", {36, 24});
    // 2.99 and 2.995 lie on either side of sqrt(2.8 * 3.2) = 2.9933, the midpoint in stops; by
    // plain difference the midpoint would be 3.0 and both would get 2.8. At the ends, 0.9 is 0.30
    // of a stop below f/1 and 140 is 0.26 above f/128, and both still get a mark; 0.85 and 150, at
    // 0.47 and 0.46, get none.
    const struct {
        double fNumber;
        double mark;
    } cases[] = {{2.8, 2.8}, {2.99, 2.8}, {2.995, 3.2}, {0.9, 1}, {0.85, NAN}, {140, 128},
                 {150, NAN}};
    for (const auto& c : cases) {
        // The same sensor on both sides makes the ratio 1, so the f-number given is the one whose
        // mark is sought.
        const double mark = ComputeEquivalentAnswer(50, c.fNumber, 0.03, same, same).nearestThirdStopMark;
        // A NaN is unequal even to itself, so the rows without a mark need a test of their own.
        if (std::isnan(c.mark)) {
            EXPECT_TRUE(std::isnan(mark)) << c.fNumber;
        } else {
            EXPECT_EQ(mark, c.mark) << c.fNumber;
        }
    }
    // Beyond the marks, and faster than any lens can be, the text says so.
    EquivalentRequest request = FourThirdsToFullFrame();
    // The compact sensor is smaller than Four Thirds, so the f-number shrinks: 1.4 becomes 0.496,
    // under both the lowest mark and the limit of f/0.5.
    request.toSensor = Preset("compact");
    const std::string text = Written(request, AnswerFormat::Text, WriteEquivalentAnswers);
    EXPECT_NE(text.find("f-number:                  f/0.496, beyond the third-stop marks (f/1 to "
                        "f/128): faster than any lens in air can be (f/0.5)\r\n"),
              std::string::npos)
        << text;
}

TEST(EquivalentAnswer, JsonNamesTheSensorsAsGiven) {
    EquivalentRequest request = FourThirdsToFullFrame();
    request.fNumbers = {1.4, 2};
    // A circle of confusion that is given takes the place of the preset's 0.015 mm.
    request.circleOfConfusionMm = 0.01;
    request.toSensor = SensorFormatOf(" 23.5 \xC3\x97 15.6 mm", {23.5, 15.6});
    const std::vector<JsonObject> objects =
        JsonReader(Written(request, AnswerFormat::Json, WriteEquivalentAnswers)).Array();
    ASSERT_EQ(objects.size(), 2u);
    const std::vector<std::string> keys = {
        "focal_length_mm", "f_number", "coc_mm", "sensor", "to_sensor", "ratio",
        "equivalent_focal_length_mm", "equivalent_f_number", "equivalent_coc_mm"};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(Keys(objects[i]), keys);
        EXPECT_EQ(objects[i][3].second.text, "four-thirds");
        EXPECT_EQ(objects[i][4].second.text, "23.5 \xC3\x97 15.6 mm");
        const EquivalentAnswer answer = ComputeEquivalentAnswer(
            25, request.fNumbers[i], 0.01, *request.sensor, *request.toSensor);
        // The figures are listed by hand and not counted through: the nearest third-stop mark
        // appears in the text but has no key in this JSON.
        for (const EquivalentFigure figure :
             {EquivalentFigure::FocalLength, EquivalentFigure::FNumber,
              EquivalentFigure::CircleOfConfusion, EquivalentFigure::Ratio,
              EquivalentFigure::EquivalentFocalLength, EquivalentFigure::EquivalentFNumber,
              EquivalentFigure::EquivalentCircleOfConfusion}) {
            ExpectNumber(objects[i], JsonKeyOfFigure(EquivalentFigureName(figure)),
                         EquivalentFigureValue(answer, figure));
        }
    }
}

// ---- Refusals and the sink

TEST(PictureRequests, RefusedWithTheValueNamedAndNothingWritten) {
    struct Case {
        const char* what;
        std::vector<PictureProblem> problems;
        bool written;
        PictureField field;
        std::string message;
    };
    std::vector<Case> cases;
    // Check and writer both run while the arguments of add are evaluated, so each case holds
    // results and not a request. That is why the same request can be changed and used again for
    // the next case.
    const auto add = [&cases](const char* what, std::vector<PictureProblem> problems,
                              bool written, PictureField field, std::string message) {
        cases.push_back({what, std::move(problems), written, field, std::move(message)});
    };
    // One sink for all the refused writes: its text, still empty at the end, shows that none of
    // them wrote a byte before refusing.
    StringChartSink sink;

    BlurRequest blur = PortraitBlur();
    // Exactly the focal length, 85 mm in metres: the focus must lie beyond it, so equality is
    // refused too.
    blur.focusDistances = {0.085};
    add("blur focused at the focal length", CheckBlurRequest(blur), WriteBlurAnswers(blur, sink),
        PictureField::Focus,
        "'0.085' is not beyond the focal length of 85 mm (0.0850 m): a lens brings only what "
        "lies beyond its focal length into focus");
    blur = PortraitBlur();
    blur.units = AnswerUnits::Feet;
    // 0.2 feet is 61 mm, inside the 85 mm of the lens; the message gives the focal length in the
    // units of the request, 0.279 ft.
    blur.focusDistances = {0.2};
    add("blur focused inside the focal length", CheckBlurRequest(blur),
        WriteBlurAnswers(blur, sink), PictureField::Focus,
        "'0.2' is not beyond the focal length of 85 mm (0.279 ft): a lens brings only what lies "
        "beyond its focal length into focus");
    blur = PortraitBlur();
    blur.backgrounds = {0};
    add("a background at 0", CheckBlurRequest(blur), WriteBlurAnswers(blur, sink),
        PictureField::Background,
        "'0' is not a distance of a point: give one above 0 and at most 1000000, or inf for "
        "infinity");
    blur.backgrounds = {-2};
    add("a background below 0", CheckBlurRequest(blur), WriteBlurAnswers(blur, sink),
        PictureField::Background,
        "'-2' is not a distance of a point: give one above 0 and at most 1000000, or inf for "
        "infinity");
    blur = PortraitBlur();
    // Infinity is accepted as a background and as a frame's focus, but not as the focus of a blur.
    blur.focusDistances = {INF};
    add("blur focused at infinity", CheckBlurRequest(blur), WriteBlurAnswers(blur, sink),
        PictureField::Focus,
        "'inf' is not a focus distance: give one beyond the focal length and at most 1000000");
    blur = PortraitBlur();
    blur.fNumbers = {0.4};
    add("an f-number faster than any lens", CheckBlurRequest(blur), WriteBlurAnswers(blur, sink),
        PictureField::FNumber, "'0.4' is not an f-number: give a number from 0.5 to 1024");

    FrameRequest frame = FullFrameFifty();
    frame.sensorSize.reset();
    add("a frame without a sensor size", CheckFrameRequest(frame), WriteFrameAnswers(frame, sink),
        PictureField::Sensor,
        "the angles of view need the sensor's size: name the sensor or give its width and "
        "height in millimetres (36x24)");
    frame = FullFrameFifty();
    frame.focusDistances = {0.05};
    add("a frame focused at the focal length", CheckFrameRequest(frame),
        WriteFrameAnswers(frame, sink), PictureField::Focus,
        "'0.05' is not beyond the focal length of 50 mm (0.0500 m): a lens brings only what "
        "lies beyond its focal length into focus");
    frame = FullFrameFifty();
    frame.by = FrameBy::FrameWidth;
    frame.frameSizes = {0};
    add("a frame width of 0", CheckFrameRequest(frame), WriteFrameAnswers(frame, sink),
        PictureField::FrameWidth,
        "'0' is not a frame width: give a number above 0 and at most 1000000");
    frame = FullFrameFifty();
    // Set in code and not read from text, this size never went through ReadSensorSize, so the
    // request's check has to test the range itself.
    frame.sensorSize = SensorSize{36, 0};
    add("a sensor of no height", CheckFrameRequest(frame), WriteFrameAnswers(frame, sink),
        PictureField::Sensor, "'36x0' is not a sensor size: give a width and height from 0.1 to "
                              "1000 mm");

    EquivalentRequest equivalent = FourThirdsToFullFrame();
    equivalent.toSensor.reset();
    add("no other sensor", CheckEquivalentRequest(equivalent),
        WriteEquivalentAnswers(equivalent, sink), PictureField::ToSensor,
        "the other camera's sensor is required: name it or give its width and height in "
        "millimetres (36x24)");
    equivalent = FourThirdsToFullFrame();
    // The same size as the Four Thirds preset, but typed: it brings no circle of confusion, and
    // the request gives none.
    equivalent.sensor = SensorFormatOf("17.3x13", {17.3, 13});
    add("a typed size has no circle of confusion", CheckEquivalentRequest(equivalent),
        WriteEquivalentAnswers(equivalent, sink), PictureField::CircleOfConfusion,
        "a sensor given by its size has no circle of confusion of its own: give the circle of "
        "confusion in mm (0.02)");

    for (const Case& c : cases) {
        // Exactly one problem, and ASSERT because the next lines read the first: a second message
        // for the same fault would fail here.
        ASSERT_EQ(c.problems.size(), 1u) << c.what;
        EXPECT_EQ(c.problems[0].field, c.field) << c.what;
        EXPECT_EQ(c.problems[0].message, c.message) << c.what;
        EXPECT_FALSE(c.written) << c.what;
    }
    EXPECT_EQ(sink.text(), "");
    // The unchanged requests have no problems, so each refusal above comes from the one change
    // made to them.
    EXPECT_TRUE(CheckBlurRequest(PortraitBlur()).empty());
    EXPECT_TRUE(CheckFrameRequest(FullFrameFifty()).empty());
    EXPECT_TRUE(CheckEquivalentRequest(FourThirdsToFullFrame()).empty());
}

TEST(PictureRequests, AnswersAreHandedOverAsTheyComeAndAStoppedSinkStopsThem) {
    // Enough answers for several blocks: each write ends at the end of an answer, and together
    // they are the whole JSON.
    BlurRequest request = PortraitBlur();
    request.format = AnswerFormat::Json;
    request.backgrounds.clear();
    // 400 backgrounds times 3 f-numbers make the 1200 answers counted at the end.
    for (int i = 1; i <= 400; ++i) request.backgrounds.push_back(i * 0.5);
    request.fNumbers = {1.4, 2, 2.8};
    // 1000 is meant never to be reached: this sink only records how the text is cut up.
    CountingSink sink(1000);
    ASSERT_TRUE(WriteBlurAnswers(request, sink));
    ASSERT_GT(sink.writes.size(), 2u);
    std::string whole;
    for (std::size_t i = 0; i < sink.writes.size(); ++i) {
        const std::string& write = sink.writes[i];
        // Both endings are 5 characters long. Since a write ends at the closing brace, the comma
        // that parts two answers starts the next write, and only the last one closes the array.
        EXPECT_EQ(write.substr(write.size() - 5), i + 1 < sink.writes.size() ? "\r\n  }" : "\r\n]\r\n");
        whole += write;
    }
    EXPECT_EQ(JsonReader(whole).Array().size(), 1200u);

    CountingSink refusing(0);
    EXPECT_FALSE(WriteBlurAnswers(request, refusing));
    // The refused write is itself recorded, so 1 means that the writer stopped at once and did not
    // try another block.
    EXPECT_EQ(refusing.writes.size(), 1u);
}
