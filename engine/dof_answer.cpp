/*
 * Computes depth-of-field answers for each combination of focal length, f-number and focus
 * distance, and writes them as text blocks or JSON objects. ComputeDofAnswer does the arithmetic
 * for one combination in feet or metres; WriteDofAnswers formats each answer into the stream's
 * buffer as it goes, while ComputeDofAnswers collects the same answers in a vector. Feet-inches
 * exist only in the text: such a request is computed in feet. A limit without end is held as
 * infinity, which the text shows as a word and JSON as null.
 */
#include "dof_answer.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "focus.h"
#include "number_text.h"
#include "print_circle.h"
#include "scene.h"

namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr int SIGNIFICANT_DIGITS = 3;
constexpr double INFINITE = HUGE_VAL;

// A length in millimetres in the answer's unit: one IEEE division, as the chart converts it.
double InUnits(double lengthMm, DistanceUnits units) {
    return units == DistanceUnits::Metres ? MillimetresToMetres(lengthMm)
                                          : MillimetresToFeet(lengthMm);
}

// Feet-inches fall to feet here, so an answer's own units cannot tell the two apart. Code that
// writes text must pass the request's units along as well.
DistanceUnits ComputedIn(AnswerUnits units) {
    return units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
}

// Feet and whole inches: the inches of the fraction rounded from its exact value, ties away
// from zero, and twelve of them carried into a foot.
void AppendFeetInches(std::string& out, double feet) {
    double whole = std::floor(feet);
    const double fraction = feet - whole;  // exact: both have the bits of `feet` above the point
    std::uint64_t inches = 0;
    if (fraction > 0) {
        int exponent = 0;
        // The mantissa of a double has at most 53 bits, so scaling it by 2^53 gives a whole number
        // and the cast loses nothing. For 0.125 foot the mantissa is 0.5 and the exponent -2, so
        // bits is 2^52 and the shift below is 55.
        const double mantissa = std::frexp(fraction, &exponent);  // in [0.5, 1)
        // fraction = bits * 2^(exponent - 53) exactly; 12 * bits < 2^57.
        const std::uint64_t twelfths = static_cast<std::uint64_t>(std::ldexp(mantissa, 53)) * 12;
        const int shift = 53 - exponent;  // at least 53, since the fraction is below one
        // From a shift of 64 on, the fraction is below 2^-11 foot, under 0.006 inch, and rounds to
        // zero inches. Shifting a 64-bit value that far would be undefined.
        if (shift < 64) {
            inches = twelfths >> shift;
            const std::uint64_t rest = twelfths & ((std::uint64_t{1} << shift) - 1);
            // The rest is compared with half an inch in integers, so a tie is seen exactly. For
            // 0.125 foot, 12 * 2^52 shifted by 55 gives 1 with a rest of 2^54, just the half, and
            // 1.5 inches become 2.
            if (rest >= (std::uint64_t{1} << (shift - 1))) ++inches;
        }
    }
    // 5.99 feet has about 11.88 inches, which round to 12: the text is 6' 0", not 5' 12".
    if (inches == 12) {
        whole += 1;  // exact: a value with a fraction lies below 2^52
        inches = 0;
    }
    AppendFixed(out, whole, 0);
    out += "' ";
    AppendFixed(out, static_cast<double>(inches), 0);
    out += '"';
}

// Indexed by the number of a DofFigure, so the labels must stay in the order of that enum. The
// focus has a label but no line in the text block, whose first line already gives it.
const char* const FIGURE_LABELS[DOF_FIGURE_COUNT] = {
    "Near limit:", "Far limit:", "Depth of field:", "In front of focus:", "Behind focus:",
    "Hyperfocal distance:", "Near limit at hyperfocal:", "Focus:",
};
// Two more than the longest label, "Near limit at hyperfocal:" with 25 characters. A label longer
// than this width would make the unsigned subtraction in AppendLabelledLine wrap to a huge count.
constexpr std::size_t LABEL_WIDTH = 27;
constexpr DofFigure TEXT_FIGURES[] = {DofFigure::Near,   DofFigure::Far,
                                      DofFigure::Depth,  DofFigure::InFront,
                                      DofFigure::Behind, DofFigure::Hyperfocal,
                                      DofFigure::HyperfocalNear};

// From this magnification on, the text block shows it and the effective f-number.
constexpr double SHOWN_MAGNIFICATION = 0.1;

void AppendLabelledLine(std::string& out, std::string_view label, std::string_view text) {
    out += label;
    out.append(LABEL_WIDTH - label.size(), ' ');
    out += text;
    out += LINE_END;
}

// The lens's lengths are in millimetres whatever the units; `units` governs the distances alone.
void AppendTextBlock(std::string& out, const DofAnswer& answer, AnswerUnits units,
                     const std::string& circleOfConfusionFrom) {
    AppendGeneral(out, answer.focalLengthMm);
    out += " mm at f/";
    AppendGeneral(out, answer.fNumber);
    out += ", circle of confusion ";
    AppendGeneral(out, answer.circleOfConfusionMm);
    out += " mm";
    AppendCircleOfConfusionFrom(out, circleOfConfusionFrom);
    out += ", focused at ";
    out += FormatAnswerDistance(answer.focus, units);
    if (answer.from == DistanceOrigin::Sensor) out += " from the sensor plane";
    out += LINE_END;
    for (const DofFigure figure : TEXT_FIGURES) {
        AppendLabelledLine(out, FIGURE_LABELS[static_cast<int>(figure)],
                           DofFigureText(answer, figure, units));
    }
    if (answer.magnification >= SHOWN_MAGNIFICATION) {
        AppendLabelledLine(out, "Magnification:",
                           FormatSignificant(answer.magnification, SIGNIFICANT_DIGITS) + "x");
        AppendLabelledLine(out, "Effective f-number:",
                           "f/" + FormatSignificant(answer.effectiveFNumber, SIGNIFICANT_DIGITS));
    }
}

// The numbers of an answer's JSON object, in order, around its "units". A later number of the
// answer goes into the second table; null stands for an infinite one.
struct JsonNumberField {
    const char* key;
    double DofAnswer::*value;
};
constexpr JsonNumberField LENS_FIELDS[] = {
    {"focal_length_mm", &DofAnswer::focalLengthMm},
    {"coc_mm", &DofAnswer::circleOfConfusionMm},
    {"f_number", &DofAnswer::fNumber},
};
// All but the last two are distances in the object's "units"; magnification and effective f-number
// are plain ratios.
constexpr JsonNumberField DISTANCE_FIELDS[] = {
    {"focus", &DofAnswer::focus},           {"near", &DofAnswer::nearLimit},
    {"far", &DofAnswer::farLimit},          {"depth", &DofAnswer::depth},
    {"in_front", &DofAnswer::inFront},      {"behind", &DofAnswer::behind},
    {"hyperfocal", &DofAnswer::hyperfocal}, {"hyperfocal_near", &DofAnswer::hyperfocalNear},
    {"magnification", &DofAnswer::magnification},
    {"effective_f_number", &DofAnswer::effectiveFNumber},
};

void AppendJsonKey(std::string& out, const char* key) {
    out += "    \"";
    out += key;
    out += "\": ";
}

// `last` says that nothing follows these fields in the object, and only then does the final one go
// without its comma, which JSON forbids before a closing brace. Both tables are written with
// false, as other keys come after them.
void AppendJsonNumbers(std::string& out, const DofAnswer& answer,
                       const JsonNumberField* fields, std::size_t count, bool last) {
    for (std::size_t i = 0; i < count; ++i) {
        AppendJsonKey(out, fields[i].key);
        const double value = answer.*fields[i].value;
        if (std::isfinite(value)) {
            AppendShortest(out, value);
        } else {
            out += "null";
        }
        if (!last || i + 1 < count) out += ',';
        out += LINE_END;
    }
}

void AppendJsonObject(std::string& out, const DofAnswer& answer,
                      const std::string& circleOfConfusionFrom) {
    out += "  {";
    out += LINE_END;
    AppendJsonNumbers(out, answer, LENS_FIELDS, std::size(LENS_FIELDS), false);
    AppendCircleOfConfusionFromJson(out, "    ", circleOfConfusionFrom);
    AppendJsonKey(out, "units");
    // A feet-inches request reads "feet" here, with decimal numbers.
    out += answer.units == DistanceUnits::Metres ? "\"metres\"," : "\"feet\",";
    out += LINE_END;
    // Written for distances from the sensor only; without the key they are from the lens.
    if (answer.from == DistanceOrigin::Sensor) {
        AppendJsonKey(out, "from");
        out += "\"sensor\",";
        out += LINE_END;
    }
    AppendJsonNumbers(out, answer, DISTANCE_FIELDS, std::size(DISTANCE_FIELDS), false);
    AppendJsonKey(out, "airy_mm");
    AppendShortest(out, answer.airyMm);
    out += ',';
    out += LINE_END;
    AppendJsonKey(out, "diffraction");
    // The last key, hence no comma: a key added after it needs one here.
    out += answer.diffraction ? "true" : "false";
    out += LINE_END;
    out += "  }";
}

}  // namespace

const char* DofFigureName(DofFigure figure) {
    switch (figure) {
        case DofFigure::Near: return "near";
        case DofFigure::Far: return "far";
        case DofFigure::Depth: return "depth";
        case DofFigure::InFront: return "in-front";
        case DofFigure::Behind: return "behind";
        case DofFigure::Hyperfocal: return "hyperfocal";
        case DofFigure::HyperfocalNear: return "hyperfocal-near";
        case DofFigure::Focus: return "focus";
    }
    return "";
}

double DofFigureValue(const DofAnswer& answer, DofFigure figure) {
    switch (figure) {
        case DofFigure::Near: return answer.nearLimit;
        case DofFigure::Far: return answer.farLimit;
        case DofFigure::Depth: return answer.depth;
        case DofFigure::InFront: return answer.inFront;
        case DofFigure::Behind: return answer.behind;
        case DofFigure::Hyperfocal: return answer.hyperfocal;
        case DofFigure::HyperfocalNear: return answer.hyperfocalNear;
        case DofFigure::Focus: return answer.focus;
    }
    return 0;
}

// `typedFocus` is already in `units`, while the two lengths come in millimetres. Everything is
// first worked out from the lens, and a sensor request is shifted at the end.
DofAnswer ComputeDofAnswer(double focalLengthMm, double circleOfConfusionMm, double fNumber,
                           double typedFocus, DistanceUnits units, DistanceOrigin from) {
    // The focal length first, then the circle of confusion, as the chart converts them.
    const double focalLength = InUnits(focalLengthMm, units);
    const double circleOfConfusion = InUnits(circleOfConfusionMm, units);
    const bool fromSensor = from == DistanceOrigin::Sensor;
    const double focus = fromSensor ? FocusFromLens(typedFocus, focalLength) : typedFocus;
    // Despite their Ft names, the limits are used in the unit of the lengths passed in, so in
    // metres for a metric request.
    const FocusLimits limits = ComputeFocusLimits(focalLength, circleOfConfusion, fNumber, focus);
    const double hyperfocal = ComputeHyperfocal(focalLength, circleOfConfusion, fNumber);

    DofAnswer answer;
    answer.focalLengthMm = focalLengthMm;
    answer.circleOfConfusionMm = circleOfConfusionMm;
    answer.fNumber = fNumber;
    answer.units = units;
    answer.focus = focus;
    answer.nearLimit = limits.nearLimitFt;
    // Any one of the three tests makes far limit, depth and behind infinite together. Writing !(x
    // > 0) instead of x <= 0 lets a NaN far limit count as infinite too.
    const bool toInfinity = focus >= hyperfocal || !(limits.farLimitFt > 0) ||
                            std::isinf(limits.farLimitFt);
    answer.farLimit = toInfinity ? INFINITE : limits.farLimitFt;
    answer.depth = toInfinity ? INFINITE : answer.farLimit - answer.nearLimit;
    answer.inFront = focus - answer.nearLimit;
    answer.behind = toInfinity ? INFINITE : answer.farLimit - focus;
    answer.hyperfocal = hyperfocal;
    answer.hyperfocalNear = hyperfocal / 2;  // exact
    // Takes the focus from the lens, not the typed one, and the effective f-number, Airy disk and
    // diffraction mark all follow from it.
    answer.magnification = Magnification(focus, focalLength);
    answer.effectiveFNumber = EffectiveFNumber(fNumber, answer.magnification);
    answer.airyMm = AiryDiskMm(answer.effectiveFNumber);
    // Compared in millimetres, so this takes the circle of confusion as given, not the converted
    // one.
    answer.diffraction = DiffractionTakesOver(answer.effectiveFNumber, circleOfConfusionMm);
    answer.from = from;
    if (fromSensor) {
        // Every distance from the sensor: the limits plus the lens's place at this focus.
        const double lensPlace = LensToSensor(focus, focalLength);
        // Depth is left alone, since both limits move by the same amount. The parts before and
        // behind the focus are taken again from the shifted limits, so that they match the
        // distances the answer now holds: limits of 1.9 and 2.4 around a typed 2.1 give 0.2 and
        // 0.3.
        answer.focus = typedFocus;
        answer.nearLimit = answer.nearLimit + lensPlace;
        if (!toInfinity) answer.farLimit = answer.farLimit + lensPlace;
        answer.inFront = typedFocus - answer.nearLimit;
        if (!toInfinity) answer.behind = answer.farLimit - typedFocus;
        // The shift above holds for this focus only, so the hyperfocal figures go through
        // conversions of their own, from the unshifted local value.
        answer.hyperfocal = HyperfocalFromSensor(hyperfocal, focalLength);
        answer.hyperfocalNear = HyperfocalNearFromSensor(hyperfocal, focalLength);
    }
    return answer;
}

// The focus varies fastest, then the f-number, then the lens: with 3 f-numbers and 4 distances,
// the second lens starts at index 12. An empty list gives no answers.
std::vector<DofAnswer> ComputeDofAnswers(const DofRequest& request) {
    std::vector<DofAnswer> answers;
    const DistanceUnits units = ComputedIn(request.units);
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double fNumber : request.fNumbers) {
            for (const double focus : request.focusDistances) {
                answers.push_back(ComputeDofAnswer(focalLengthMm, request.circleOfConfusionMm,
                                                   fNumber, focus, units, request.from));
            }
        }
    }
    return answers;
}

// Converts nothing: `distance` must already be in feet, or in metres for Metres. Infinity is
// caught first because it has no fraction to turn into inches.
std::string FormatAnswerDistance(double distance, AnswerUnits units) {
    if (std::isinf(distance)) return "infinity";
    std::string text;
    if (units == AnswerUnits::FeetInches) {
        AppendFeetInches(text, distance);
        return text;
    }
    AppendSignificant(text, distance, SIGNIFICANT_DIGITS);
    text += units == AnswerUnits::Metres ? " m" : " ft";
    return text;
}

std::string DofFigureText(const DofAnswer& answer, DofFigure figure, AnswerUnits units) {
    return FormatAnswerDistance(DofFigureValue(answer, figure), units);
}

// Keeps one answer at a time rather than calling ComputeDofAnswers, in the same nesting and so the
// same order. The loops stop at the first answer the stream fails to take.
bool WriteDofAnswers(const DofRequest& request, ChartSink& sink) {
    const DistanceUnits units = ComputedIn(request.units);
    AnswerStream stream(request.format, sink);
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double fNumber : request.fNumbers) {
            for (const double focus : request.focusDistances) {
                const DofAnswer answer =
                    ComputeDofAnswer(focalLengthMm, request.circleOfConfusionMm, fNumber, focus,
                                     units, request.from);
                std::string& out = stream.Next();
                if (request.format == AnswerFormat::Json) {
                    AppendJsonObject(out, answer, request.circleOfConfusionFrom);
                } else {
                    AppendTextBlock(out, answer, request.units, request.circleOfConfusionFrom);
                }
                if (!stream.Done()) return false;
            }
        }
    }
    // End also runs when there were no answers, and its result is the function's, so a failure at
    // the very end is reported too.
    return stream.End();
}
