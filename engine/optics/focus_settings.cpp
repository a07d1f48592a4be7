#include "focus_settings.h"

#include <cmath>
#include <limits>

#include "diffraction.h"
#include "distance_text.h"
#include "number_text.h"
#include "sensor_plane.h"

namespace {

constexpr double NOT_GIVEN = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE_DISTANCE = std::numeric_limits<double>::infinity();

// The marks of a series as one vector, read once from the engine's table of marks.
std::vector<double> MarksOf(StopSeries series) {
    std::vector<double> marks;
    for (int i = 0; i < FNumberMarks::Count(series); ++i) marks.push_back(FNumberMarks::At(series, i));
    return marks;
}

std::string FNumberText(double fNumber) { return "f/" + FormatGeneral(fNumber); }

// Whether a zone holds the wanted range. A limit that misses its wanted one by rounding noise
// alone (WithinRoundingNoise: 3.1500000000000004 m for 3.15 m at the f-number that holds it
// exactly) holds it: in exact arithmetic the two are the same distance.
bool Holds(const SharpZone& zone, double nearWanted, double farWanted) {
    return (zone.nearLimit <= nearWanted || WithinRoundingNoise(zone.nearLimit, nearWanted)) &&
           (zone.farLimit >= farWanted || WithinRoundingNoise(zone.farLimit, farWanted));
}

// The mark of the series nearest to the f-number in stops: of the two marks around it, the
// smaller where N * N is below their product (N below their geometric mean), else the larger;
// N * N on the product but for rounding noise is on the geometric mean, so the larger.
double NearestMark(const std::vector<double>& marks, double fNumber) {
    if (!(fNumber > marks.front())) return marks.front();
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (fNumber <= marks[i]) {
            const double square = fNumber * fNumber;
            const double product = marks[i - 1] * marks[i];
            const bool below = square < product && !WithinRoundingNoise(square, product);
            return below ? marks[i - 1] : marks[i];
        }
    }
    return marks.back();
}

}  // namespace

SharpZone ComputeSharpZone(double focalLength, double circleOfConfusion, double fNumber,
                           double focus) {
    const FocusLimits limits = ComputeFocusLimits(focalLength, circleOfConfusion, fNumber, focus);
    SharpZone zone{limits.nearLimitFt, limits.farLimitFt};
    const double hyperfocal = ComputeHyperfocal(focalLength, circleOfConfusion, fNumber);
    // At the hyperfocal distance the formula's denominator is zero only in exact arithmetic; a
    // rounded one leaves a huge finite far limit, or a negative one. A focus on the hyperfocal
    // distance but for rounding noise is on it.
    if (focus >= hyperfocal || WithinRoundingNoise(focus, hyperfocal) || zone.farLimit < 0 ||
        std::isinf(zone.farLimit)) {
        zone.farLimit = INFINITE_DISTANCE;
    }
    return zone;
}

WantedRangeProblem CheckWantedRange(double focalLength, double focalLengthMm, double nearWanted,
                                    double farWanted, DistanceUnits units, std::string& message) {
    if (!(nearWanted > focalLength)) {
        message = "the near limit " + MessageDistance(nearWanted, units) +
                  " is not beyond the focal length " + FormatGeneral(focalLengthMm) +
                  " mm: a lens cannot be sharp that near";
        return WantedRangeProblem::NearNotBeyondFocalLength;
    }
    if (!(nearWanted < farWanted)) {
        message = "the near limit " + MessageDistance(nearWanted, units) +
                  " is not before the far limit " + MessageDistance(farWanted, units) +
                  ": the near limit comes first";
        return WantedRangeProblem::NearNotBeforeFar;
    }
    return WantedRangeProblem::None;
}

const std::vector<double>& SeriesMarks(StopSeries series) {
    static const std::vector<double> full = MarksOf(StopSeries::Full);
    static const std::vector<double> half = MarksOf(StopSeries::Half);
    static const std::vector<double> third = MarksOf(StopSeries::Third);
    return series == StopSeries::Full ? full : series == StopSeries::Half ? half : third;
}

FocusRefusal CheckFocusRequest(const FocusRequest& request, std::string& message) {
    const double f = InChartUnits(request.focalLengthMm, request.units);
    switch (CheckWantedRange(f, request.focalLengthMm, request.nearWanted, request.farWanted,
                             request.units, message)) {
        case WantedRangeProblem::NearNotBeyondFocalLength:
            return FocusRefusal::NearNotBeyondFocalLength;
        case WantedRangeProblem::NearNotBeforeFar: return FocusRefusal::NearNotBeforeFar;
        case WantedRangeProblem::None: break;
    }
    return FocusRefusal::None;
}

namespace {

// Where to focus and with which f-number for a sharp a to b measured from the lens (a beyond f,
// a before b): the answer's figures but the refusals of the request's range.
void SettleFocus(const FocusRequest& request, double f, double c, double a, double b,
                 FocusAnswer& answer) {
    const bool toInfinity = std::isinf(b);
    const double f2 = f * f;
    const double twoA = 2 * a;
    if (toInfinity) {
        answer.focus = twoA;
        double k = twoA - f;
        k = c * k;
        answer.fNumberExact = f2 / k;
    } else {
        double s = twoA * b;
        s = s / (a + b);
        answer.focus = s;
        double numerator = f2 / c;
        numerator = numerator * (b - a);
        const double nearTerm = b * (a - f);
        const double farTerm = a * (b - f);
        answer.fNumberExact = numerator / (nearTerm + farTerm);
    }

    // Diffraction works at the effective f-number N (1 + m), m = f / (s - f): the limit is the
    // f-number to set on the lens whose effective one reaches the circle of confusion.
    const double stretch = 1 + Magnification(answer.focus, f);
    answer.diffractionLimitFNumber = DiffractionLimitFNumber(request.circleOfConfusionMm) / stretch;

    // The sharpest f-number: the defocus blur at A and B, (B - A) / (A + B) x f^2 / (N (s - f)),
    // and the Airy disk, AIRY x N s / (s - f), added in quadrature are least where the two are
    // equal: N = sqrt((B - A) / (A + B) x f^2 / (AIRY x s)); the blur there is sqrt(2) times
    // either. (B - A) / (A + B) is 1 for B infinite; f^2 / s in mm.
    const double spread = toInfinity ? 1 : (b - a) / (a + b);
    const double imageMm = f2 / answer.focus * MillimetresPerChartUnit(request.units);
    answer.optimumFNumber = std::sqrt(spread * imageMm / AIRY_DIAMETER_PER_F_NUMBER_MM);
    const double airyMm = AiryDiskMm(answer.optimumFNumber) * stretch;
    answer.optimumBlurMm = std::sqrt(2.0) * airyMm;
    const std::vector<double>& marks = SeriesMarks(request.series);
    answer.optimumMark = NearestMark(marks, answer.optimumFNumber);

    // An exact f-number above a mark by rounding noise alone (16.000000000000004 for f/16) is
    // on that mark: the mark is tried first.
    for (const double mark : marks) {
        if (!(mark >= answer.fNumberExact) && !WithinRoundingNoise(answer.fNumberExact, mark)) {
            continue;
        }
        const SharpZone zone = ComputeSharpZone(f, c, mark, answer.focus);
        if (!Holds(zone, a, b)) continue;
        answer.fNumber = mark;
        answer.nearLimit = zone.nearLimit;
        answer.farLimit = zone.farLimit;
        answer.airyMm = AiryDiskMm(mark * stretch);
        answer.diffraction = DiffractionTakesOver(mark * stretch, request.circleOfConfusionMm);
        return;
    }
    answer.refusal = FocusRefusal::NoMarkHolds;
}

}  // namespace

FocusAnswer ComputeFocusSettings(const FocusRequest& request) {
    FocusAnswer answer;
    answer.focus = answer.fNumberExact = answer.fNumber = NOT_GIVEN;
    answer.nearLimit = answer.farLimit = answer.airyMm = NOT_GIVEN;
    answer.diffraction = false;
    answer.diffractionLimitFNumber = answer.optimumFNumber = NOT_GIVEN;
    answer.optimumBlurMm = answer.optimumMark = NOT_GIVEN;

    // The lens first, then the circle of confusion, as the chart converts them.
    const double f = InChartUnits(request.focalLengthMm, request.units);
    const double c = InChartUnits(request.circleOfConfusionMm, request.units);
    const double a = request.nearWanted;
    const double b = request.farWanted;

    answer.refusal = CheckFocusRequest(request, answer.message);
    if (answer.refusal != FocusRefusal::None) return answer;

    if (request.from == DistanceOrigin::Lens) {
        SettleFocus(request, f, c, a, b, answer);
    } else {
        // The limits from the sensor are A and B where those from the lens are A - v and B - v,
        // v the lens's place at the focus sought (SolveSensorFocus); the lens-side rules then
        // give the focus, the mark and its limits, written from the sensor again.
        const SensorFocusSolution solution = SolveSensorFocus(a, b, f);
        if (!solution.found) {
            answer.refusal = FocusRefusal::NearerThanTheLensFocuses;
            answer.message = "the near limit " + MessageDistance(a, request.units) +
                             " from the sensor plane is nearer than a " +
                             FormatGeneral(request.focalLengthMm) +
                             " mm lens can hold sharp with any f-number: it focuses at least " +
                             MessageDistance(ShortestFocusFromSensor(f), request.units) +
                             " from the sensor plane";
            return answer;
        }
        SettleFocus(request, f, c, solution.nearFromLens, solution.farFromLens, answer);
        const double v = solution.lensToSensor;
        answer.focus = answer.focus + v;
        if (answer.refusal == FocusRefusal::None) {
            answer.nearLimit = answer.nearLimit + v;
            answer.farLimit = answer.farLimit + v;
        }
    }
    // A limit that holds its wanted one but for rounding noise (Holds) is reported as the wanted
    // one, so that the answer's limits hold the range as written.
    if (answer.refusal == FocusRefusal::None) {
        if (answer.nearLimit > a && WithinRoundingNoise(answer.nearLimit, a)) answer.nearLimit = a;
        if (answer.farLimit < b && WithinRoundingNoise(answer.farLimit, b)) answer.farLimit = b;
    }
    if (answer.refusal == FocusRefusal::NoMarkHolds) {
        const std::vector<double>& marks = SeriesMarks(request.series);
        answer.message = "no f-number up to " + FNumberText(marks.back()) + " holds " +
                         MessageDistance(a, request.units) + " to " +
                         MessageDistance(b, request.units) +
                         " sharp: it takes " + FNumberText(answer.fNumberExact) +
                         "; focus stacking can do it";
    }
    return answer;
}
