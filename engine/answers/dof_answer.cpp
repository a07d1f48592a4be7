#include "dof_answer.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "coc_from_text.h"
#include "diffraction.h"
#include "dof_formulas.h"
#include "number_text.h"
#include "text_to_double.h"

namespace {

constexpr int SIGNIFICANT_DIGITS = 3;
constexpr double INFINITE = HUGE_VAL;

// A length in millimetres in the answer's unit: one IEEE division, as the chart converts it.
double InUnits(double lengthMm, DistanceUnits units) {
    return units == DistanceUnits::Metres ? MillimetresToMetres(lengthMm)
                                          : MillimetresToFeet(lengthMm);
}

DistanceUnits ComputedIn(AnswerUnits units) {
    return units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
}

// round(fraction * parts) for a fraction in [0, 1), computed from its exact value: to the
// nearest with ties away from zero, or up for DistanceRounding::Up.
std::uint64_t RoundedParts(double fraction, std::uint64_t parts, DistanceRounding rounding) {
    if (!(fraction > 0)) return 0;
    int exponent = 0;
    const double mantissa = std::frexp(fraction, &exponent);  // in [0.5, 1)
    // fraction = bits * 2^(exponent - 53) exactly; parts * bits < 2^63 for parts below 2^10.
    const std::uint64_t scaled = static_cast<std::uint64_t>(std::ldexp(mantissa, 53)) * parts;
    const int shift = 53 - exponent;  // at least 53, since the fraction is below one
    if (shift >= 64) return rounding == DistanceRounding::Up ? 1 : 0;
    std::uint64_t result = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    if (rounding == DistanceRounding::Up ? rest != 0 : rest >= (std::uint64_t{1} << (shift - 1))) {
        ++result;
    }
    return result;
}

// The near limit focused at infinity: the chart's near limit D f^2 / (f^2 + N c (D - f)) as D
// grows without end, f^2 / (N c), one focal length short of the hyperfocal distance (the focus
// whose far limit is infinity). The hyperfocal distance's first steps: F2 = f x f, k = N x coc,
// F2 / k.
double NearLimitAtInfinity(double focalLength, double circleOfConfusion, double fNumber) {
    const double squared = focalLength * focalLength;
    const double k = fNumber * circleOfConfusion;
    return squared / k;
}

// From this many feet on, feet and inches are written as whole feet.
constexpr double WHOLE_FEET_FROM = 100;
constexpr std::uint64_t EIGHTHS_PER_FOOT = 96;
constexpr std::uint64_t SIXTY_FOURTHS_PER_FOOT = 768;

// "n/d" of parts of an inch, reduced ("3/8", "1/2").
void AppendInchFraction(std::string& out, std::uint64_t numerator, std::uint64_t denominator) {
    while (numerator % 2 == 0 && denominator > 1) {
        numerator /= 2;
        denominator /= 2;
    }
    out += std::to_string(numerator) + "/" + std::to_string(denominator);
}

// Feet and inches to the nearest eighth (1' 6 3/8", 6' 0", 0' 7/8"), from 100 feet on whole
// feet (439'); each rounded from the exact value.
void AppendFeetInches(std::string& out, double feet, DistanceRounding rounding) {
    double whole = std::floor(feet);
    const double fraction = feet - whole;  // exact: both have the bits of `feet` above the point
    std::uint64_t eighths = RoundedParts(fraction, EIGHTHS_PER_FOOT, rounding);
    if (eighths == EIGHTHS_PER_FOOT) {
        whole += 1;  // exact: a value with a fraction lies below 2^52
        eighths = 0;
    }
    if (whole >= WHOLE_FEET_FROM) {
        if (whole == std::floor(feet)) whole += static_cast<double>(RoundedParts(fraction, 1, rounding));
        AppendFixed(out, whole, 0);
        out += '\'';
        return;
    }
    AppendFixed(out, whole, 0);
    out += "' ";
    if (rounding == DistanceRounding::Difference && whole == 0 && eighths == 0 && fraction > 0) {
        // Too short for an eighth: in 64ths, and below half of one as less than one.
        const std::uint64_t parts = RoundedParts(fraction, SIXTY_FOURTHS_PER_FOOT, rounding);
        if (parts == 0) {
            out = "< 1/64\"";
            return;
        }
        AppendInchFraction(out, parts, 64);
        out += '"';
        return;
    }
    const std::uint64_t inches = eighths / 8;
    const std::uint64_t rest = eighths % 8;
    if (inches > 0 || rest == 0) out += std::to_string(inches);
    if (rest != 0) {
        if (inches > 0) out += ' ';
        AppendInchFraction(out, rest, 8);
    }
    out += '"';
}

// The distance the nearest figure stands for: the three significant digits read back, or the
// whole feet and eighths of an inch (whole feet from 100 feet on) of feet and inches.
double NearestFigure(double distance, AnswerUnits units) {
    if (units != AnswerUnits::FeetInches) {
        return TextToDouble(FormatSignificant(distance, SIGNIFICANT_DIGITS));
    }
    const double whole = std::floor(distance);
    const double fraction = distance - whole;
    if (whole >= WHOLE_FEET_FROM) {
        return whole + static_cast<double>(RoundedParts(fraction, 1, DistanceRounding::Nearest));
    }
    const std::uint64_t eighths = RoundedParts(fraction, EIGHTHS_PER_FOOT, DistanceRounding::Nearest);
    return whole + static_cast<double>(eighths) / static_cast<double>(EIGHTHS_PER_FOOT);
}

// Three significant digits as AppendSignificant writes them, rounded up: the text of the
// nearest figure when it reads back at or above the distance, else that figure one in its last
// digit higher ("9.99" becomes "10.0").
void AppendSignificantUp(std::string& out, double distance) {
    std::string text = FormatSignificant(distance, SIGNIFICANT_DIGITS);
    std::size_t used = 0;
    if (!std::isfinite(distance) || TextToDouble(text, used) >= distance) {
        out += text;
        return;
    }
    std::size_t i = text.size();
    bool carry = true;
    while (carry && i > 0) {
        --i;
        if (text[i] < '0' || text[i] > '9') continue;
        carry = text[i] == '9';
        text[i] = carry ? '0' : static_cast<char>(text[i] + 1);
    }
    if (carry) text.insert(text.begin() + static_cast<std::ptrdiff_t>(i), '1');
    // Written again from its value, the figure keeps three significant digits ("10.00" is
    // "10.0", "0.1000" is "0.100"): the same decimal, its extra zero dropped.
    text = FormatSignificant(TextToDouble(text, used), SIGNIFICANT_DIGITS);
    out += text;
}

const char* const FIGURE_LABELS[DOF_FIGURE_COUNT] = {
    "Near limit:", "Far limit:", "Depth of field:", "In front of focus:", "Behind focus:",
    "Hyperfocal distance:", "Near limit at hyperfocal:", "Focus:",
};
constexpr DofFigure TEXT_FIGURES[] = {DofFigure::Near,   DofFigure::Far,
                                      DofFigure::Depth,  DofFigure::InFront,
                                      DofFigure::Behind, DofFigure::Hyperfocal,
                                      DofFigure::HyperfocalNear};

// From this magnification on, the text block shows it and the effective f-number.
constexpr double SHOWN_MAGNIFICATION = 0.1;

void WriteText(AnswerStream& stream, const DofAnswer& answer, AnswerUnits units,
               const std::string& circleOfConfusionFrom) {
    std::string title;
    AppendGeneral(title, answer.focalLengthMm);
    title += " mm at f/";
    AppendGeneral(title, answer.fNumber);
    title += ", circle of confusion ";
    AppendGeneral(title, answer.circleOfConfusionMm);
    title += " mm";
    AppendCircleOfConfusionFrom(title, circleOfConfusionFrom);
    title += ", focused at ";
    title += FormatAnswerDistance(answer.focus, units);
    if (answer.from == DistanceOrigin::Sensor) {
        title += std::isinf(answer.focus) ? ", the distances from the sensor plane"
                                          : " from the sensor plane";
    }
    stream.Title(title);
    for (const DofFigure figure : TEXT_FIGURES) {
        stream.Labelled(FIGURE_LABELS[static_cast<int>(figure)],
                        DofFigureText(answer, figure, units));
    }
    if (answer.magnification >= SHOWN_MAGNIFICATION) {
        stream.Labelled("Magnification:",
                        FormatSignificant(answer.magnification, SIGNIFICANT_DIGITS) + "x");
        stream.Labelled("Effective f-number:",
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
constexpr JsonNumberField DISTANCE_FIELDS[] = {
    {"focus", &DofAnswer::focus},           {"near", &DofAnswer::nearLimit},
    {"far", &DofAnswer::farLimit},          {"depth", &DofAnswer::depth},
    {"in_front", &DofAnswer::inFront},      {"behind", &DofAnswer::behind},
    {"hyperfocal", &DofAnswer::hyperfocal}, {"hyperfocal_near", &DofAnswer::hyperfocalNear},
    {"magnification", &DofAnswer::magnification},
    {"effective_f_number", &DofAnswer::effectiveFNumber},
    {"airy_mm", &DofAnswer::airyMm},
};

void WriteJson(AnswerStream& stream, const DofAnswer& answer,
               const std::string& circleOfConfusionFrom) {
    stream.JsonOpen();
    for (const JsonNumberField& field : LENS_FIELDS) {
        stream.JsonNumber(field.key, answer.*field.value);
    }
    if (!circleOfConfusionFrom.empty()) stream.JsonString("coc_from", circleOfConfusionFrom);
    stream.JsonUnits(answer.units, answer.from);
    for (const JsonNumberField& field : DISTANCE_FIELDS) {
        stream.JsonNumber(field.key, answer.*field.value);
    }
    stream.JsonTruth("diffraction", answer.diffraction);
    stream.JsonClose();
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

DofAnswer ComputeDofAnswer(double focalLengthMm, double circleOfConfusionMm, double fNumber,
                           double typedFocus, DistanceUnits units, DistanceOrigin from) {
    // The focal length first, then the circle of confusion, as the chart converts them.
    const double focalLength = InUnits(focalLengthMm, units);
    const double circleOfConfusion = InUnits(circleOfConfusionMm, units);
    const bool fromSensor = from == DistanceOrigin::Sensor;
    const double focus = fromSensor ? FocusFromLens(typedFocus, focalLength) : typedFocus;
    const FocusLimits limits =
        std::isinf(focus) ? FocusLimits{NearLimitAtInfinity(focalLength, circleOfConfusion, fNumber),
                                        INFINITE}
                          : ComputeFocusLimits(focalLength, circleOfConfusion, fNumber, focus);
    const double hyperfocal = ComputeHyperfocal(focalLength, circleOfConfusion, fNumber);

    DofAnswer answer;
    answer.focalLengthMm = focalLengthMm;
    answer.circleOfConfusionMm = circleOfConfusionMm;
    answer.fNumber = fNumber;
    answer.units = units;
    answer.focus = focus;
    answer.nearLimit = limits.nearLimitFt;
    // A focus at the hyperfocal distance but for rounding noise (the hyperfocal distance as
    // written, typed back: 5.04 m where it is computed as 5.040000000000001) reaches infinity
    // too, where the far limit's formula would give a finite length of some 10^16.
    const bool toInfinity = focus >= hyperfocal || WithinRoundingNoise(focus, hyperfocal) ||
                            !(limits.farLimitFt > 0) || std::isinf(limits.farLimitFt);
    answer.farLimit = toInfinity ? INFINITE : limits.farLimitFt;
    answer.depth = toInfinity ? INFINITE : answer.farLimit - answer.nearLimit;
    answer.inFront = focus - answer.nearLimit;
    answer.behind = toInfinity ? INFINITE : answer.farLimit - focus;
    answer.hyperfocal = hyperfocal;
    answer.hyperfocalNear = hyperfocal / 2;  // exact
    answer.magnification = Magnification(focus, focalLength);
    answer.effectiveFNumber = EffectiveFNumber(fNumber, answer.magnification);
    answer.airyMm = AiryDiskMm(answer.effectiveFNumber);
    answer.diffraction = DiffractionTakesOver(answer.effectiveFNumber, circleOfConfusionMm);
    answer.from = from;
    if (fromSensor) {
        // Every distance from the sensor: the limits plus the lens's place at this focus.
        const double lensPlace = LensToSensor(focus, focalLength);
        answer.focus = typedFocus;
        answer.nearLimit = answer.nearLimit + lensPlace;
        if (!toInfinity) answer.farLimit = answer.farLimit + lensPlace;
        answer.inFront = typedFocus - answer.nearLimit;
        if (!toInfinity) answer.behind = answer.farLimit - typedFocus;
        answer.hyperfocal = HyperfocalFromSensor(hyperfocal, focalLength);
        answer.hyperfocalNear = HyperfocalNearFromSensor(hyperfocal, focalLength);
    }
    return answer;
}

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

std::string FormatAnswerDistance(double distance, AnswerUnits units, DistanceRounding rounding) {
    if (std::isinf(distance)) return "infinity";
    // Rounded up, a distance that is its nearest figure but for rounding noise is written as
    // that figure, not carried to the next one (2.4000000000000004 m is "2.40 m").
    if (rounding == DistanceRounding::Up &&
        WithinRoundingNoise(distance, NearestFigure(distance, units))) {
        rounding = DistanceRounding::Nearest;
    }
    std::string text;
    if (units == AnswerUnits::FeetInches) {
        AppendFeetInches(text, distance, rounding);
        return text;
    }
    if (rounding == DistanceRounding::Up) {
        AppendSignificantUp(text, distance);
    } else {
        AppendSignificant(text, distance, SIGNIFICANT_DIGITS);
    }
    text += units == AnswerUnits::Metres ? " m" : " ft";
    return text;
}

DistanceRounding DofFigureRounding(const DofAnswer& answer, DofFigure figure) {
    if (figure == DofFigure::Near && std::isinf(answer.focus)) return DistanceRounding::Up;
    return DofFigureRounding(figure);
}

DistanceRounding DofFigureRounding(DofFigure figure) {
    switch (figure) {
        case DofFigure::Hyperfocal: return DistanceRounding::Up;
        case DofFigure::Depth:
        case DofFigure::InFront:
        case DofFigure::Behind: return DistanceRounding::Difference;
        default: return DistanceRounding::Nearest;
    }
}

std::string DofFigureText(const DofAnswer& answer, DofFigure figure, AnswerUnits units) {
    return FormatAnswerDistance(DofFigureValue(answer, figure), units,
                                DofFigureRounding(answer, figure));
}

bool WriteDofAnswers(const DofRequest& request, ChartSink& sink) {
    const DistanceUnits units = ComputedIn(request.units);
    AnswerStream stream(request.format, sink);
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double fNumber : request.fNumbers) {
            for (const double focus : request.focusDistances) {
                const DofAnswer answer =
                    ComputeDofAnswer(focalLengthMm, request.circleOfConfusionMm, fNumber, focus,
                                     units, request.from);
                const std::string& from = request.circleOfConfusionFrom;
                const bool written =
                    stream.Answer([&] { WriteJson(stream, answer, from); },
                                  [&] { WriteText(stream, answer, request.units, from); });
                if (!written) return false;
            }
        }
    }
    return stream.Finish();
}
