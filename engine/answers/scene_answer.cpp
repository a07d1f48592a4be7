/*
 * Writes two kinds of answer: the focus and f-number that hold a wanted range sharp, and the plan
 * of a focus stack, frame by frame. In both, a figure is looked up by its enum, as a raw double by
 * the Value function and as worded text by the Text function; the text output is built on the
 * second, JSON and CSV on the first. WriteFocusAnswers loops over answers computed beforehand. A
 * plan runs the other way round: PlanFocusStack calls back into a PlanWriter, which needs Begin
 * before the first Frame and End once after the last.
 */
#include "scene_answer.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "coc_from_text.h"
#include "json_csv.h"
#include "line_end.h"
#include "number_text.h"

namespace {

constexpr int SIGNIFICANT_DIGITS = 3;
constexpr int F_NUMBER_DECIMALS = 2;  // an exact f-number: f/12.72
// The narrowest columns of a plan's table: "frame" and a distance ("0.0804 m", "infinity",
// "328' 1\""); a longer text widens its row's column, still parted by two spaces.
constexpr std::size_t FRAME_COLUMN = 5;
constexpr std::size_t DISTANCE_COLUMN = 10;
constexpr std::string_view COLUMN_GAP = "  ";
// After a title's distances when they are measured from the sensor plane.
constexpr std::string_view FROM_SENSOR_WORDS = " from the sensor plane";

std::string MarkText(double fNumber) { return "f/" + FormatGeneral(fNumber); }

// Two decimals always, so that a computed f-number looks different from a mark: 12.7172 becomes
// "f/12.72", while MarkText writes 22 as "f/22".
std::string ExactFNumberText(double fNumber) { return "f/" + FormatFixed(fNumber, F_NUMBER_DECIMALS); }

std::string MillimetresText(double lengthMm) {
    return FormatSignificant(lengthMm, SIGNIFICANT_DIGITS) + " mm";
}

// A NaN f-number means that no mark of the series holds the range. It has to be tested with isnan,
// as a NaN is not equal even to itself.
bool HasMark(const FocusAnswer& answer) { return !std::isnan(answer.fNumber); }

// "the first third-stop mark": the series in words.
const char* SeriesWords(StopSeries series) {
    switch (series) {
        case StopSeries::Full: return "full-stop";
        case StopSeries::Half: return "half-stop";
        // Leaves the switch for the return below, so a value without a case also reads as third
        // stops.
        case StopSeries::Third: break;
    }
    return "third-stop";
}

// Whether diffraction softens the picture at the mark, in a photographer's words.
std::string DiffractionJudgement(const FocusRequest& request, const FocusAnswer& answer) {
    // Both sentences name a mark, so without one there is nothing to judge and the text is empty.
    if (!HasMark(answer)) return {};
    const std::string airy = MillimetresText(answer.airyMm);
    const std::string coc = FormatGeneral(request.circleOfConfusionMm) + " mm";
    if (answer.diffraction) {
        return "softens the picture at " + MarkText(answer.fNumber) + " (Airy disk " + airy +
               ", larger than the " + coc + " circle of confusion)";
    }
    return "none visible at " + MarkText(answer.fNumber) + " (Airy disk " + airy +
           ", within the " + coc + " circle of confusion)";
}

// Writes one block: a title with what was asked, then labelled lines with what was found. The near
// limit, far limit and diffraction lines are written only when there is a mark; the focus, the
// diffraction limit and the sharpest f-number are written either way.
void WriteFocusText(AnswerStream& stream, const FocusRequest& request,
                    const FocusAnswer& answer) {
    const auto text = [&](FocusFigure figure) { return FocusFigureText(request, answer, figure); };
    std::string title;
    AppendGeneral(title, request.focalLengthMm);
    title += " mm, circle of confusion ";
    AppendGeneral(title, request.circleOfConfusionMm);
    title += " mm";
    AppendCircleOfConfusionFrom(title, request.circleOfConfusionFrom);
    title += ", wanted sharp from ";
    title += text(FocusFigure::NearWanted);
    title += " to ";
    title += text(FocusFigure::FarWanted);
    // Placed after both distances because the one origin applies to the near and the far end
    // alike.
    if (request.from == DistanceOrigin::Sensor) title += FROM_SENSOR_WORDS;
    stream.Title(title);
    stream.Labelled("Focus at:", text(FocusFigure::Focus));
    if (HasMark(answer)) {
        // Gives the mark and the exact f-number it was chosen for, as in "f/8, the first
        // third-stop mark from f/7.31 that holds it".
        stream.Labelled("f-number:",
                        text(FocusFigure::FNumber) + ", the first " + SeriesWords(request.series) +
                            " mark from " + text(FocusFigure::FNumberExact) + " that holds it");
        stream.Labelled("Near limit:", text(FocusFigure::Near));
        stream.Labelled("Far limit:", text(FocusFigure::Far));
        stream.Labelled("Diffraction:", text(FocusFigure::Diffraction));
    } else {
        // The figure's text is already "none up to" the last mark, and the sentence goes on from
        // there. With a last mark of 22 and an exact need of 31.6 it reads "none up to f/22 holds
        // it: it takes f/31.60; focus stacking can do it", so a change to either wording must keep
        // the two fitting.
        stream.Labelled("f-number:",
                        text(FocusFigure::FNumber) + " holds it: it takes " +
                            text(FocusFigure::FNumberExact) + "; focus stacking can do it");
    }
    stream.Labelled("Diffraction limit:",
                    text(FocusFigure::DiffractionLimit) +
                        ": stopped down further, it softens the whole picture");
    // The mark comes first, as the value to set on the lens, and the computed optimum follows in
    // brackets.
    stream.Labelled("Sharpest f-number:",
                    text(FocusFigure::OptimumMark) + " (exactly " +
                        text(FocusFigure::OptimumFNumber) +
                        "): least blur from defocus and diffraction, " +
                        text(FocusFigure::OptimumBlur));
}

// Pairs a key with its figure. The keys are spelt out because they are not all the figure's name
// with underscores: "airy" is written as "airy_mm" and "diffraction-limit" as
// "diffraction_limit_f_number".
struct FocusJsonField {
    const char* key;
    FocusFigure figure;
};
// The figures after "far_wanted", in the object's order, but for "diffraction" (a truth value).
constexpr FocusJsonField FOCUS_JSON_FIGURES[] = {
    {"focus", FocusFigure::Focus},
    {"f_number_exact", FocusFigure::FNumberExact},
    {"f_number", FocusFigure::FNumber},
    {"near", FocusFigure::Near},
    {"far", FocusFigure::Far},
    {"airy_mm", FocusFigure::Airy},
    {"diffraction", FocusFigure::Diffraction},
    {"diffraction_limit_f_number", FocusFigure::DiffractionLimit},
    {"optimum_f_number", FocusFigure::OptimumFNumber},
    {"optimum_blur_mm", FocusFigure::OptimumBlur},
};

// Writes one object, with the request's values first and then the figures in the table's order.
// Numbers go out as doubles, without the rounding of the text block.
void WriteFocusJson(AnswerStream& stream, const FocusRequest& request,
                    const FocusAnswer& answer) {
    stream.JsonOpen();
    stream.JsonNumber("focal_length_mm", request.focalLengthMm);
    stream.JsonNumber("coc_mm", request.circleOfConfusionMm);
    // With no source for the circle of confusion the key is left out, not written empty, so a
    // reader of the JSON must take it as optional.
    if (!request.circleOfConfusionFrom.empty()) {
        stream.JsonString("coc_from", request.circleOfConfusionFrom);
    }
    stream.JsonUnits(request.units, request.from);
    stream.JsonNumber("near_wanted", request.nearWanted);
    stream.JsonNumber("far_wanted", request.farWanted);
    for (const FocusJsonField& figure : FOCUS_JSON_FIGURES) {
        // FocusFigureValue would give this figure as 1 or 0, so it is taken out of the number path
        // and written as true or false, or as null when no mark was there to judge.
        if (figure.figure != FocusFigure::Diffraction) {
            stream.JsonNumber(figure.key, FocusFigureValue(request, answer, figure.figure));
        } else if (!HasMark(answer)) {
            stream.JsonNull(figure.key);
        } else {
            stream.JsonTruth(figure.key, answer.diffraction);
        }
    }
    stream.JsonClose();
}

// ---- Plans

// A frame's figures in the order of the table's and the CSV's columns after "frame".
constexpr StackFigure STACK_FIGURES[] = {StackFigure::Focus, StackFigure::Near, StackFigure::Far};

void AppendRightAligned(std::string& out, std::string_view text, std::size_t width) {
    // The test also guards the subtraction, which is unsigned and would wrap to a huge count for a
    // text longer than the column. Such a text is written whole.
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

// Counts by dividing by ten: 1000 goes to 100, 10 and 1, giving 4. Starting from 1 makes 0 one
// digit wide.
std::size_t DigitCount(std::int64_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Hands the frames on as they come, in the format asked for, a block of lines at a time.
class PlanWriter final : public StackFrameSink {
public:
    // The stream is opened as Text whatever the plan's format, because only its buffer, End and
    // Flush are used here; the CSV and JSON around the frames is put together by this class.
    PlanWriter(const StackRequest& request, StackFormat format, ChartSink& sink)
        : request_(request), format_(format), stream_(AnswerFormat::Text, sink) {}

    // Only fills the buffer and so has no failure to report; a refused write shows in the result
    // of Frame or End.
    bool Begin(std::int64_t frameCount) override {
        switch (format_) {
            case StackFormat::Text: BeginText(frameCount); break;
            case StackFormat::Csv:
                // This heading is fixed text, while CsvRow takes its columns from STACK_FIGURES,
                // so a change to that array's order or length must be made here too.
                out_ += "frame,focus,near,far";
                out_ += LINE_END;
                break;
            case StackFormat::Json: BeginJson(); break;
        }
        return true;
    }

    bool Frame(const StackFrame& frame) override {
        switch (format_) {
            case StackFormat::Text: TextRow(frame); break;
            case StackFormat::Csv: CsvRow(frame); break;
            case StackFormat::Json: JsonRow(frame); break;
        }
        // Called after each row, so that the stream can pass finished lines on during a long plan;
        // its result goes back to PlanFocusStack.
        return stream_.End();
    }

    // The rest of the bytes, after the last frame.
    bool End() {
        // JsonRow leaves its line open, so the last row is ended here before the array and the
        // object are closed. Text and CSV rows have ended their own lines and need nothing more.
        if (format_ == StackFormat::Json) {
            out_ += LINE_END;
            out_ += "  ]";
            out_ += LINE_END;
            out_ += '}';
            out_ += LINE_END;
        }
        // Needed in every format, as the last rows may still be in the buffer.
        return stream_.Flush();
    }

private:
    void BeginText(std::int64_t frameCount) {
        // Frame numbers run up to the count, so its digits give the widest number: 12 frames need
        // 2, raised to the 5 of the heading, while 123456 frames need 6. The width must be known
        // before the heading is written, as the rows line up under it.
        frameWidth_ = DigitCount(frameCount);
        if (frameWidth_ < FRAME_COLUMN) frameWidth_ = FRAME_COLUMN;
        out_ += StackPlanTitle(request_, frameCount);
        out_ += LINE_END;
        out_ += LINE_END;
        AppendRightAligned(out_, "frame", frameWidth_);
        for (const StackFigure figure : STACK_FIGURES) {
            out_ += COLUMN_GAP;
            AppendRightAligned(out_, StackFigureName(figure), DISTANCE_COLUMN);
        }
        out_ += LINE_END;
    }

    void TextRow(const StackFrame& frame) {
        AppendRightAligned(out_, std::to_string(frame.frame), frameWidth_);
        for (const StackFigure figure : STACK_FIGURES) {
            out_ += COLUMN_GAP;
            AppendRightAligned(out_, StackFigureText(request_, frame, figure), DISTANCE_COLUMN);
        }
        out_ += LINE_END;
    }

    // Writes the frame's own doubles, not the rounded distances of the table. The unit is not
    // named in the output.
    void CsvRow(const StackFrame& frame) {
        out_ += std::to_string(frame.frame);
        for (const StackFigure figure : STACK_FIGURES) {
            out_ += ',';
            AppendCsvNumber(out_, StackFigureValue(frame, figure));
        }
        out_ += LINE_END;
    }

    // Writes the request's values and leaves the object and its "frames" array open for JsonRow to
    // fill and End to close.
    void BeginJson() {
        constexpr std::string_view INDENT = "  ";
        const auto field = [this, INDENT](std::string_view key, double value) {
            AppendJsonNumberLine(out_, INDENT, key, value);
        };
        out_ += '{';
        out_ += LINE_END;
        field("focal_length_mm", request_.focalLengthMm);
        field("coc_mm", request_.circleOfConfusionMm);
        field("f_number", request_.fNumber);
        if (!request_.circleOfConfusionFrom.empty()) {
            AppendJsonStringLine(out_, INDENT, "coc_from", request_.circleOfConfusionFrom);
        }
        AppendJsonUnits(out_, INDENT, request_.units, request_.from);
        field("near_wanted", request_.nearWanted);
        field("far_wanted", request_.farWanted);
        field("overlap_percent", request_.overlapPercent);
        AppendJsonKey(out_, INDENT, "frames");
        out_ += '[';
    }

    void JsonRow(const StackFrame& frame) {
        // The comma goes before every row but the first, since the writer does not know here which
        // row is the last. This relies on frames being numbered from 1.
        if (frame.frame > 1) out_ += ',';
        out_ += LINE_END;
        out_ += "    {\"frame\": ";
        out_ += std::to_string(frame.frame);
        for (const StackFigure figure : STACK_FIGURES) {
            out_ += ", ";
            // The key is the figure's name, which also heads the table's column, so renaming a
            // figure changes both.
            AppendJsonString(out_, StackFigureName(figure));
            out_ += ": ";
            AppendJsonNumber(out_, StackFigureValue(frame, figure));
        }
        out_ += '}';
    }

    // Held by reference, so the request must outlive the writer.
    const StackRequest& request_;
    StackFormat format_;
    // Must stay declared before `out_`, which is bound to this stream's buffer: members are
    // initialised in the order of their declaration.
    AnswerStream stream_;
    std::string& out_ = stream_.text();
    // Set by BeginText and read by each text row; the other formats do not use it.
    std::size_t frameWidth_ = FRAME_COLUMN;
};

}  // namespace

AnswerUnits SceneAnswerUnits(DistanceUnits units, bool feetAndInches) {
    // Looked at first, so feet and inches win whatever `units` holds.
    if (feetAndInches) return AnswerUnits::FeetInches;
    return units == DistanceUnits::Metres ? AnswerUnits::Metres : AnswerUnits::Feet;
}

const char* FocusFigureName(FocusFigure figure) {
    switch (figure) {
        case FocusFigure::NearWanted: return "near-wanted";
        case FocusFigure::FarWanted: return "far-wanted";
        case FocusFigure::Focus: return "focus";
        case FocusFigure::FNumber: return "f-number";
        case FocusFigure::FNumberExact: return "f-number-exact";
        case FocusFigure::Near: return "near";
        case FocusFigure::Far: return "far";
        case FocusFigure::Airy: return "airy";
        case FocusFigure::Diffraction: return "diffraction";
        case FocusFigure::DiffractionLimit: return "diffraction-limit";
        case FocusFigure::OptimumFNumber: return "optimum-f-number";
        case FocusFigure::OptimumMark: return "optimum-mark";
        case FocusFigure::OptimumBlur: return "optimum-blur";
    }
    // Reached only by a value without a case above. With no default label in the switch, a
    // compiler can warn when a new figure is not handled.
    return "";
}

double FocusFigureValue(const FocusRequest& request, const FocusAnswer& answer,
                        FocusFigure figure) {
    switch (figure) {
        case FocusFigure::NearWanted: return request.nearWanted;
        case FocusFigure::FarWanted: return request.farWanted;
        case FocusFigure::Focus: return answer.focus;
        case FocusFigure::FNumber: return answer.fNumber;
        case FocusFigure::FNumberExact: return answer.fNumberExact;
        case FocusFigure::Near: return answer.nearLimit;
        case FocusFigure::Far: return answer.farLimit;
        case FocusFigure::Airy: return answer.airyMm;
        case FocusFigure::Diffraction:
            // As a number, diffraction is 1 or 0. Without a mark the f-number is itself a NaN, and
            // returning it marks this figure as missing too.
            return HasMark(answer) ? (answer.diffraction ? 1 : 0) : answer.fNumber;
        case FocusFigure::DiffractionLimit: return answer.diffractionLimitFNumber;
        case FocusFigure::OptimumFNumber: return answer.optimumFNumber;
        case FocusFigure::OptimumMark: return answer.optimumMark;
        case FocusFigure::OptimumBlur: return answer.optimumBlurMm;
    }
    return 0;
}

std::string FocusFigureText(const FocusRequest& request, const FocusAnswer& answer,
                            FocusFigure figure) {
    const double value = FocusFigureValue(request, answer, figure);
    // A range refused for another reason than no mark holding it (nearer than the lens focuses
    // from the sensor) has no figures but the range wanted: none is written as "f/nan".
    const bool wanted = figure == FocusFigure::NearWanted || figure == FocusFigure::FarWanted;
    if (!wanted && answer.refusal != FocusRefusal::None && answer.refusal != FocusRefusal::NoMarkHolds) {
        return {};
    }
    switch (figure) {
        case FocusFigure::NearWanted:
        case FocusFigure::FarWanted:
        case FocusFigure::Focus:
        case FocusFigure::Near:
        case FocusFigure::Far:
            // A distance that does not exist gives an empty text. Infinity is not a NaN and goes
            // on to be formatted.
            if (std::isnan(value)) return {};
            // A focus that keeps infinity sharp is never written on its near side.
            return FormatAnswerDistance(
                value, SceneAnswerUnits(request.units, request.feetAndInches),
                figure == FocusFigure::Focus && std::isinf(answer.farLimit)
                    ? DistanceRounding::Up
                    : DistanceRounding::Nearest);
        case FocusFigure::FNumber:
            // The last mark stands for the highest the series reaches, so the marks must be in
            // rising order and there must be at least one.
            if (!HasMark(answer)) return "none up to " + MarkText(SeriesMarks(request.series).back());
            return MarkText(value);
        case FocusFigure::OptimumMark: return MarkText(value);
        case FocusFigure::FNumberExact:
        case FocusFigure::DiffractionLimit:
        case FocusFigure::OptimumFNumber: return ExactFNumberText(value);
        case FocusFigure::Airy:
            if (std::isnan(value)) return {};
            return MillimetresText(value);
        case FocusFigure::OptimumBlur: return MillimetresText(value);
        case FocusFigure::Diffraction: return DiffractionJudgement(request, answer);
    }
    return {};
}

bool WriteFocusAnswers(const std::vector<FocusRequest>& requests,
                       const std::vector<FocusAnswer>& answers, AnswerFormat format,
                       ChartSink& sink) {
    AnswerStream stream(format, sink);
    // Requests and answers are paired by index, and the loop ends with the shorter list, so a
    // surplus in either is passed over.
    for (std::size_t i = 0; i < requests.size() && i < answers.size(); ++i) {
        const FocusRequest& request = requests[i];
        const FocusAnswer& answer = answers[i];
        // These answers have no figures to show and are skipped without a trace in the output, so
        // there can be fewer blocks or objects than requests. A range that no mark holds is still
        // written, with the f-number it would take.
        if (answer.refusal != FocusRefusal::None && answer.refusal != FocusRefusal::NoMarkHolds) {
            continue;
        }
        // Both writers are handed over, and the stream runs the one for its format.
        const bool written = stream.Answer([&] { WriteFocusJson(stream, request, answer); },
                                           [&] { WriteFocusText(stream, request, answer); });
        // After a failed write nothing more is sent, not even the ending that Finish would add.
        if (!written) return false;
    }
    return stream.Finish();
}

const char* StackFigureName(StackFigure figure) {
    switch (figure) {
        case StackFigure::Focus: return "focus";
        case StackFigure::Near: return "near";
        case StackFigure::Far: return "far";
    }
    return "";
}

double StackFigureValue(const StackFrame& frame, StackFigure figure) {
    switch (figure) {
        case StackFigure::Focus: return frame.focus;
        case StackFigure::Near: return frame.nearLimit;
        case StackFigure::Far: return frame.farLimit;
    }
    return 0;
}

std::string StackFigureText(const StackRequest& request, const StackFrame& frame,
                            StackFigure figure) {
    // The frame that keeps infinity sharp is focused no nearer than its figure reads.
    const bool up = figure == StackFigure::Focus && std::isinf(frame.farLimit);
    // With a focus of 4.221 m, rounding to the nearest would read 4.22 m at three digits, and a
    // lens set there would no longer reach infinity. Rounded up it reads 4.23 m, which errs on the
    // far side.
    return FormatAnswerDistance(StackFigureValue(frame, figure),
                                SceneAnswerUnits(request.units, request.feetAndInches),
                                up ? DistanceRounding::Up : DistanceRounding::Nearest);
}

std::string StackPlanTitle(const StackRequest& request, std::int64_t frameCount) {
    const AnswerUnits units = SceneAnswerUnits(request.units, request.feetAndInches);
    std::string title = std::to_string(frameCount);
    // Only a count of exactly 1 takes the singular, giving "1 frame: " or "12 frames: ".
    title += frameCount == 1 ? " frame: " : " frames: ";
    AppendGeneral(title, request.focalLengthMm);
    title += " mm at f/";
    AppendGeneral(title, request.fNumber);
    title += ", circle of confusion ";
    AppendGeneral(title, request.circleOfConfusionMm);
    title += " mm";
    AppendCircleOfConfusionFrom(title, request.circleOfConfusionFrom);
    title += ", sharp from ";
    title += FormatAnswerDistance(request.nearWanted, units);
    title += " to ";
    title += FormatAnswerDistance(request.farWanted, units);
    if (request.from == DistanceOrigin::Sensor) title += FROM_SENSOR_WORDS;
    // An overlap of 0 is not mentioned in the title, although the JSON form writes
    // "overlap_percent" in every case.
    if (request.overlapPercent > 0) {
        title += ", each frame overlapping the one before by ";
        AppendGeneral(title, request.overlapPercent);
        title += '%';
    }
    return title;
}

StackPlan WriteStackPlan(const StackRequest& request, StackFormat format, ChartSink& sink) {
    PlanWriter writer(request, format, sink);
    // The rows are written while the plan is being computed, through the pointer to the writer,
    // and the plan returned holds the outcome.
    StackPlan plan = PlanFocusStack(request, &writer);
    // The order of the tests matters because End writes. After a refusal it would close a JSON
    // object that was perhaps never opened, and after a stop it would add to an output already
    // given up. If End itself fails, the plan is marked as stopped, so the caller has one flag to
    // check for a refused write.
    if (plan.refusal == StackRefusal::None && !plan.stopped && !writer.End()) plan.stopped = true;
    return plan;
}
