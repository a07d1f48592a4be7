/*
 * Turns the typed texts about a scene, a near and a far limit to be kept sharp, into checked
 * requests for a focus answer or a stack plan. ReadCommon reads what both share and says through
 * `complete` whether it all succeeded; each public reader then adds its own options. The engine
 * checks a request only once the common part is complete, and its refusals join the same problem
 * list. The focus reader makes one request for each focal length, the stack reader a single one.
 * Both sort their problems by option at the end, so the order of reading does not show.
 */
#include "scene_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart_options.h"
#include "chart_request_validation.h"
#include "number_text.h"
#include "option_table.h"
#include "sensor_presets.h"
#include "text_to_double.h"
#include "value_readers.h"

namespace {


using Problems = std::vector<SceneOptionProblem>;

// The problem gets no value and needs no confirmation; only problems taken over from the chart's
// reading can carry either.
void Refuse(Problems& problems, SceneOption option, std::string message) {
    problems.push_back({option, std::move(message), false, {}});
}

// The unmapped options are listed instead of covered by a default, so that a compiler warning
// about unhandled enumerators can point out a new ChartOption.
SceneOption FromChartOption(ChartOption option) {
    switch (option) {
        case ChartOption::CircleOfConfusion: return SceneOption::CircleOfConfusion;
        case ChartOption::Sensor: return SceneOption::Sensor;
        case ChartOption::Units: return SceneOption::Units;
        case ChartOption::Megapixels: return SceneOption::Megapixels;
        case ChartOption::PixelPitch: return SceneOption::PixelPitch;
        case ChartOption::SensorSize: return SceneOption::SensorSize;
        case ChartOption::PrintSize: return SceneOption::PrintSize;
        case ChartOption::ViewingDistance: return SceneOption::ViewingDistance;
        case ChartOption::Acuity: return SceneOption::Acuity;
        case ChartOption::Stops: return SceneOption::Stops;
        case ChartOption::FocalLength:
        case ChartOption::Distances:
        case ChartOption::FStops:
        case ChartOption::Format:
        case ChartOption::FNumbers:
        case ChartOption::From: break;
    }
    return SceneOption::FocalLength;  // only the lens's options are given to the chart's reading
}

// A part that could not be read leaves a default behind, such as 0 for a limit, which looks like
// any other value. Use the fields for a request only when `complete` is true.
struct CommonReading {
    std::vector<double> focalLengthsMm;
    double circleOfConfusionMm = 0;
    std::string circleOfConfusionFrom;
    DistanceUnits units = DistanceUnits::Feet;
    bool feetAndInches = false;
    DistanceOrigin from = DistanceOrigin::Lens;
    double nearWanted = 0;
    double farWanted = 0;
    bool complete = false;  // everything above was read without a problem
};

// A wanted limit: missing, or a distance as every command reads one (the far one also "inf").
std::optional<double> ReadDistance(std::string_view text, bool mayBeInfinite, bool feetInches,
                                   std::string_view missing, std::string& problem) {
    // `missing` is the name of the limit and starts the message: "the near limit" becomes "the
    // near limit is missing".
    if (TrimmedOptionText(text).empty()) {
        problem = std::string(missing) + " is missing";
        return std::nullopt;
    }
    return ReadDistanceText(text, {feetInches, mayBeInfinite}, problem);
}

// The lens, circle of confusion, units and wanted range, which both subcommands read alike.
CommonReading ReadCommon(const SceneOptionTexts& texts, Problems& problems) {
    CommonReading reading;
    // Remembers the length so that only problems added by this function count against `complete`,
    // whatever the list held before.
    const std::size_t problemsBefore = problems.size();

    // The lens and its circle of confusion (typed, a sensor's or from pixels) as the chart
    // reads them.
    const ChartOptionsResult chart = ReadChartOptions(LensTextsOf(texts));
    for (const ChartOptionProblem& problem : chart.problems) {
        problems.push_back({FromChartOption(problem.option), problem.message,
                            problem.needsConfirmation, problem.value});
    }
    if (chart.request) {
        reading.focalLengthsMm = chart.request->focalLengthsMm;
        reading.circleOfConfusionMm = chart.request->circleOfConfusionMm;
        reading.circleOfConfusionFrom = chart.request->circleOfConfusionFrom;
    }

    std::string problem;
    const std::optional<AnswerUnits> units = ReadUnits(texts.units, true, problem);
    if (!units) Refuse(problems, SceneOption::Units, problem);
    // Feet and inches are split over two fields: FeetInches gives Feet with feetAndInches true,
    // Metres gives Metres with false. Refused units compare unequal to both and give plain feet,
    // so the limits below can still be read for their own problems.
    reading.units = units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
    reading.feetAndInches = units == AnswerUnits::FeetInches;
    const std::optional<DistanceOrigin> from = ReadDistanceOrigin(texts.from, problem);
    if (from) {
        reading.from = *from;
    } else {
        Refuse(problems, SceneOption::From, problem);
    }

    // Needs feetAndInches from above, so the units must be read before either limit. Only the far
    // limit may be infinite.
    const std::optional<double> nearWanted =
        ReadDistance(texts.nearDistance, false, reading.feetAndInches, "the near limit", problem);
    if (nearWanted) {
        reading.nearWanted = *nearWanted;
    } else {
        Refuse(problems, SceneOption::Near, problem);
    }
    const std::optional<double> farWanted =
        ReadDistance(texts.farDistance, true, reading.feetAndInches,
                     "the far limit (a distance or inf)", problem);
    if (farWanted) {
        reading.farWanted = *farWanted;
    } else {
        Refuse(problems, SceneOption::Far, problem);
    }
    // A problem that merely waits for confirmation counts as well, so no request is made until the
    // user has confirmed it.
    reading.complete = problems.size() == problemsBefore;
    return reading;
}

void SortByOption(Problems& problems) {
    // Relies on the enumerators of SceneOption standing in the order to be shown. The sort is
    // stable, so several problems of one option stay in the order they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SceneOptionProblem& a, const SceneOptionProblem& b) {
                         return a.option < b.option;
                     });
}

// The option a refusal of the wanted range points at.
SceneOption RangeOption(bool nearNotBeyondFocalLength) {
    return nearNotBeyondFocalLength ? SceneOption::Near : SceneOption::Far;
}

}  // namespace

FocusOptionsResult ReadFocusOptions(const SceneOptionTexts& texts) {
    FocusOptionsResult result;
    Problems& problems = result.problems;
    const CommonReading common = ReadCommon(texts, problems);

    // The series as the chart reads it (any case), third stops when none is named.
    StopSeries series = StopSeries::Third;
    if (!TrimmedOptionText(texts.stops).empty()) {
        std::string problem;
        const std::optional<StopSeries> read = ReadStopSeries(texts.stops, problem);
        if (read) {
            series = *read;
        } else {
            Refuse(problems, SceneOption::Stops, problem);
        }
    }

    std::string formatProblem;
    const std::optional<int> format = ReadFormatName(texts.format, {"text", "json"}, formatProblem);
    if (format) {
        // Set even if other options have problems, unlike the requests, which are cleared in that
        // case.
        result.format = *format == 1 ? AnswerFormat::Json : AnswerFormat::Text;
    } else {
        Refuse(problems, SceneOption::Format, formatProblem);
    }

    // Only the common part has to be complete. A wrong series or format does not hold back the
    // engine's check, so a refused range is reported in the same run; the requests built meanwhile
    // are dropped at the end.
    if (common.complete) {
        for (const double focalLengthMm : common.focalLengthsMm) {
            FocusRequest request;
            request.focalLengthMm = focalLengthMm;
            request.circleOfConfusionMm = common.circleOfConfusionMm;
            request.circleOfConfusionFrom = common.circleOfConfusionFrom;
            request.units = common.units;
            request.feetAndInches = common.feetAndInches;
            request.from = common.from;
            request.nearWanted = common.nearWanted;
            request.farWanted = common.farWanted;
            request.series = series;
            std::string message;
            const FocusRefusal refusal = CheckFocusRequest(request, message);
            if (refusal == FocusRefusal::None) {
                result.requests.push_back(request);
                continue;
            }
            // Lenses may be refused with the same words. If 35 and 50 mm get one identical message
            // it is shown once, while messages that differ are each kept.
            const bool known = std::any_of(
                problems.begin(), problems.end(),
                [&message](const SceneOptionProblem& p) { return p.message == message; });
            if (!known) {
                Refuse(problems,
                       RangeOption(refusal == FocusRefusal::NearNotBeyondFocalLength), message);
            }
        }
    }
    SortByOption(problems);
    // All or nothing: with three focal lengths and one refused, the two accepted requests are
    // dropped too.
    if (!problems.empty()) result.requests.clear();
    return result;
}

// Unlike the focus reader, this one checks the range only when each option was read without a
// problem, so a range refusal appears after the other mistakes are corrected.
StackOptionsResult ReadStackOptions(const SceneOptionTexts& texts) {
    StackOptionsResult result;
    Problems& problems = result.problems;
    const CommonReading common = ReadCommon(texts, problems);
    // Starts from the common part and is cleared beside each refusal below; a new option must do
    // the same, or a request would be built from its default.
    bool complete = common.complete;

    if (texts.focalLengths.size() > 1) {
        Refuse(problems, SceneOption::FocalLength,
               "a plan is for one lens: give one focal length, not " +
                   std::to_string(texts.focalLengths.size()));
        complete = false;
    }

    std::string problem;
    double fNumber = 0;
    if (TrimmedOptionText(texts.fNumber).empty()) {
        Refuse(problems, SceneOption::FNumber, "the f-number is missing");
        complete = false;
    } else if (const std::optional<double> value = ReadFNumberText(texts.fNumber, problem)) {
        fNumber = *value;
    } else {
        Refuse(problems, SceneOption::FNumber, problem);
        complete = false;
    }

    // An overlap left out means 0 percent and is no problem. A typed one has to pass two steps,
    // the reading as a percentage and then OverlapProblem, where an empty text means accepted.
    double overlapPercent = 0;
    if (!TrimmedOptionText(texts.overlap).empty()) {
        const std::optional<double> value =
            ReadPercentText(texts.overlap, STACK_OVERLAP_MAX_PERCENT, problem);
        if (!value) {
            Refuse(problems, SceneOption::Overlap, problem);
            complete = false;
        } else if (const std::string outOfRange = OverlapProblem(*value); !outOfRange.empty()) {
            Refuse(problems, SceneOption::Overlap, outOfRange);
            complete = false;
        } else {
            overlapPercent = *value;
        }
    }

    const std::optional<int> format =
        ReadFormatName(texts.format, {"text", "csv", "json"}, problem);
    if (format) {
        // The numbers are positions in the list of names above: 0 text, 1 csv, 2 json. The list
        // and these tests must change together.
        result.format = *format == 1 ? StackFormat::Csv
                        : *format == 2 ? StackFormat::Json
                                       : StackFormat::Text;
    } else {
        Refuse(problems, SceneOption::Format, problem);
        complete = false;
    }

    if (complete) {
        StackRequest request;
        // front() needs at least one focal length in a complete reading; more than one typed text
        // has already cleared `complete`.
        request.focalLengthMm = common.focalLengthsMm.front();
        request.circleOfConfusionMm = common.circleOfConfusionMm;
        request.circleOfConfusionFrom = common.circleOfConfusionFrom;
        request.fNumber = fNumber;
        request.units = common.units;
        request.feetAndInches = common.feetAndInches;
        request.from = common.from;
        request.nearWanted = common.nearWanted;
        request.farWanted = common.farWanted;
        request.overlapPercent = overlapPercent;
        std::string message;
        const StackRefusal refusal = CheckStackRequest(request, message);
        if (refusal == StackRefusal::None) {
            result.request = request;
        } else {
            // Two of the refusals concern the near limit and are shown under Near; the remaining
            // ones go under Far.
            Refuse(problems,
                   RangeOption(refusal == StackRefusal::NearNotBeyondFocalLength ||
                               refusal == StackRefusal::NearerThanTheLensFocuses),
                   message);
        }
    }
    SortByOption(problems);
    return result;
}

std::string SceneOptionFlag(SceneOption option) {
    // The name is made a std::string first so that + can join it to the dashes.
    return "--" + std::string(SceneOptionName(option));
}
