/*
 * Turns the typed depth-of-field texts into a DofRequest, or into the list of what is wrong with
 * them. The lens goes through the chart's reader first; units, format, origin, f-numbers and focus
 * distances are then read on their own, and the readings meet only where each focus distance is
 * held against the longest focal length. Reading goes on after a problem, so that one run shows
 * them together. The request is built only when the list is empty, and that is what makes the
 * optionals fit to be dereferenced there.
 */
#include "dof_options.h"

#include <algorithm>

#include "chart_options.h"
#include "dof_formulas.h"
#include "number_text.h"
#include "option_table.h"
#include "value_readers.h"

namespace {

// A lens option added to ChartOption needs its own case here: whatever has none is reported under
// the focal length.
DofOption LensOption(ChartOption option) {
    switch (option) {
        case ChartOption::CircleOfConfusion: return DofOption::CircleOfConfusion;
        case ChartOption::Sensor: return DofOption::Sensor;
        case ChartOption::Megapixels: return DofOption::Megapixels;
        case ChartOption::PixelPitch: return DofOption::PixelPitch;
        case ChartOption::SensorSize: return DofOption::SensorSize;
        case ChartOption::PrintSize: return DofOption::PrintSize;
        case ChartOption::ViewingDistance: return DofOption::ViewingDistance;
        case ChartOption::Acuity: return DofOption::Acuity;
        default: return DofOption::FocalLength;
    }
}

}  // namespace

DofOptionsResult ReadDofOptions(const DofOptionTexts& texts) {
    DofOptionsResult result;
    std::vector<DofOptionProblem> problems;
    // Problems raised here carry no question and no value; those copied from the lens may have
    // both.
    const auto refuse = [&problems](DofOption option, std::string message) {
        problems.push_back({option, std::move(message), false, {}});
    };

    // The lens, read as the chart reads it.
    const ChartOptionsResult lens = ReadChartOptions(LensTextsOf(texts));
    // needsConfirmation and value are carried over, so that a front end can still ask about a
    // large circle of confusion.
    for (const ChartOptionProblem& problem : lens.problems) {
        problems.push_back({LensOption(problem.option), problem.message, problem.needsConfirmation,
                            problem.value});
    }

    // Units and format first (the focus is checked in the unit), their problems last: the
    // problems come in option order.
    std::string unitsProblem;
    const std::optional<AnswerUnits> units = ReadUnits(texts.units, true, unitsProblem);
    std::string formatProblem;
    // The result is a position in this list, so "json" must stay second for the comparison with 1
    // below. When the name is refused, the comparison is false and Text stands in until the
    // problem is reported.
    const std::optional<int> formatIndex =
        ReadFormatName(texts.format, {"text", "json"}, formatProblem);
    const AnswerFormat format = formatIndex == 1 ? AnswerFormat::Json : AnswerFormat::Text;

    std::string fromProblem;
    const std::optional<DistanceOrigin> from = ReadDistanceOrigin(texts.from, fromProblem);

    std::vector<std::string> messages;
    const std::vector<ChartAxisValue> fNumbers = ReadTypedFNumbers(texts.fNumbers, messages);
    for (std::string& message : messages) refuse(DofOption::FNumber, std::move(message));
    if (texts.fNumbers.empty()) {
        refuse(DofOption::FNumber,
               "an f-number is required: give one f-number or several (2.8 5.6 8)");
    }
    // Without this, the strings left over from the f-numbers would be reported once more, as focus
    // problems.
    messages.clear();
    const std::vector<ChartAxisValue> focus =
        ReadTypedDistances(texts.focusDistances, messages, {units == AnswerUnits::FeetInches, true});
    for (std::string& message : messages) refuse(DofOption::Focus, std::move(message));
    if (texts.focusDistances.empty()) {
        refuse(DofOption::Focus, "a focus distance is required: give the distance focused at, "
                                 "in the units of the answer, or several (3 4.2 10)");
    }

    // Every focus distance beyond every focal length, in the unit the answer computes in; from
    // the sensor, at least four focal lengths away.
    if (lens.request && units && from == DistanceOrigin::Sensor) {
        // The longest lens decides for all of them: a distance that passes for 200 mm also passes
        // for 24 mm. Dereferencing needs at least one focal length in the request.
        const double longestMm = *std::max_element(lens.request->focalLengthsMm.begin(),
                                                   lens.request->focalLengthsMm.end());
        const DistanceUnits unit =
            *units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
        for (const ChartAxisValue& distance : focus) {
            const std::string problem = SensorFocusProblem(
                distance.value, InChartUnits(longestMm, unit), longestMm, unit);
            if (!problem.empty()) refuse(DofOption::Focus, problem);
        }
    } else if (lens.request && units) {
        // An origin that could not be read also comes here and is checked as if from the lens.
        const double longestMm = *std::max_element(lens.request->focalLengthsMm.begin(),
                                                   lens.request->focalLengthsMm.end());
        const bool metres = *units == AnswerUnits::Metres;
        const double longest =
            metres ? MillimetresToMetres(longestMm) : MillimetresToFeet(longestMm);
        for (const ChartAxisValue& distance : focus) {
            // Equal is refused too. With 200 mm in feet the limit is 0.656, so 0.6 is refused and
            // 0.7 passes; infinity passes.
            if (distance.value > longest) continue;
            std::string message = QuotedOptionText(distance.label) + " is not beyond the focal length of ";
            AppendGeneral(message, longestMm);
            message += " mm (";
            AppendSignificant(message, longest, 3);
            message += metres ? " m" : " ft";
            message += "): a lens brings only what lies beyond its focal length into focus";
            refuse(DofOption::Focus, std::move(message));
        }
    }

    if (!units) refuse(DofOption::Units, unitsProblem);
    if (!formatIndex) refuse(DofOption::Format, formatProblem);
    if (!from) refuse(DofOption::From, fromProblem);

    result.problems = std::move(problems);
    // Past this point lens.request, units and from are set, since each of them, when missing, has
    // left a problem.
    if (!result.problems.empty()) return result;

    DofRequest request;
    request.focalLengthsMm = lens.request->focalLengthsMm;
    request.circleOfConfusionMm = lens.request->circleOfConfusionMm;
    request.circleOfConfusionFrom = lens.request->circleOfConfusionFrom;
    for (const ChartAxisValue& value : fNumbers) request.fNumbers.push_back(value.value);
    for (const ChartAxisValue& value : focus) request.focusDistances.push_back(value.value);
    request.units = *units;
    request.format = format;
    request.from = *from;
    result.request = std::move(request);
    return result;
}

// The table's names have no dashes, so "focus" becomes "--focus" here.
std::string DofOptionFlag(DofOption option) { return "--" + std::string(DofOptionName(option)); }
