/*
 * Finds the focus distance and f-number that keep a wanted range of distances sharp, and weighs
 * the result against diffraction. ComputeFocusSettings refuses an impossible range first, solves
 * focus and exact f-number in closed form, then walks the series' marks until the limits computed
 * for one really contain the range. Distances are in the request's units, while circles of
 * confusion, Airy disks and pixel pitches passed to the diffraction and pixel helpers are in
 * millimetres, so lengths are converted where the two meet. The tables of marks are built once and
 * shared between calls.
 */
#include "scene.h"

#include <cmath>
#include <limits>

#include "number_text.h"

namespace {

constexpr double PIXELS_PER_MEGAPIXEL = 1e6;
constexpr double MICROMETRES_PER_MM = 1000;
constexpr double NOT_GIVEN = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE_DISTANCE = std::numeric_limits<double>::infinity();

// The marks of a series as one vector, read once from the engine's table of marks.
std::vector<double> MarksOf(StopSeries series) {
    std::vector<double> marks;
    for (int i = 0; i < FNumberMarks::Count(series); ++i) marks.push_back(FNumberMarks::At(series, i));
    return marks;
}

std::string FNumberText(double fNumber) { return "f/" + FormatGeneral(fNumber); }

// Both ends are inclusive. An infinite far wish is met only by an infinite far limit, which is why
// ComputeSharpZone has to turn rounded huge or negative limits into infinity.
bool Holds(const FocusLimits& zone, double nearWanted, double farWanted) {
    return zone.nearLimitFt <= nearWanted && zone.farLimitFt >= farWanted;
}

// The mark of the series nearest to the f-number in stops: of the two marks around it, the
// smaller where N * N is below their product (N below their geometric mean), else the larger.
double NearestMark(const std::vector<double>& marks, double fNumber) {
    // Written as a negation so that NaN also gets the first mark. The marks must be non-empty and
    // ascending.
    if (!(fNumber > marks.front())) return marks.front();
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (fNumber <= marks[i]) {
            // Between marks 8 and 11 the product is 88: f/9 gives 81 and takes 8, f/9.5 gives
            // 90.25 and takes 11. A tie takes the larger.
            const double square = fNumber * fNumber;
            const double product = marks[i - 1] * marks[i];
            return square < product ? marks[i - 1] : marks[i];
        }
    }
    return marks.back();
}

}  // namespace

// Square pixels are assumed: a 36 x 24 mm sensor with 24 megapixels gives 864 / 24000000 =
// 0.000036 square mm, a pitch of 0.006 mm.
double PixelPitchMm(double sensorWidthMm, double sensorHeightMm, double megapixels) {
    const double area = sensorWidthMm * sensorHeightMm;
    const double pixels = megapixels * PIXELS_PER_MEGAPIXEL;
    const double pixelArea = area / pixels;
    return std::sqrt(pixelArea);
}

double MicrometresToMillimetres(double lengthUm) { return lengthUm / MICROMETRES_PER_MM; }

double PixelCircleOfConfusionMm(double pixelPitchMm) { return 2 * pixelPitchMm; }

double AiryDiskMm(double fNumber) { return AIRY_DIAMETER_PER_F_NUMBER_MM * fNumber; }

// The inverse of AiryDiskMm: the f-number whose Airy disk is as wide as the circle of confusion.
double DiffractionLimitFNumber(double circleOfConfusionMm) {
    return circleOfConfusionMm / AIRY_DIAMETER_PER_F_NUMBER_MM;
}

bool DiffractionTakesOver(double fNumber, double circleOfConfusionMm) {
    return AiryDiskMm(fNumber) > circleOfConfusionMm;
}

FocusLimits ComputeSharpZone(double focalLength, double circleOfConfusion, double fNumber,
                             double focus) {
    FocusLimits zone = ComputeFocusLimits(focalLength, circleOfConfusion, fNumber, focus);
    const double hyperfocal = ComputeHyperfocal(focalLength, circleOfConfusion, fNumber);
    // At the hyperfocal distance the formula's denominator is zero only in exact arithmetic; a
    // rounded one leaves a huge finite far limit, or a negative one.
    if (focus >= hyperfocal || zone.farLimitFt < 0 || std::isinf(zone.farLimitFt)) {
        zone.farLimitFt = INFINITE_DISTANCE;
    }
    return zone;
}

std::string MessageDistance(double distance, DistanceUnits units) {
    if (std::isinf(distance) && distance > 0) return "infinity";
    return FormatGeneral(distance) + (units == DistanceUnits::Metres ? " metres" : " feet");
}

// focalLength must be in the same unit as the two limits; focalLengthMm serves the message alone.
// The negated comparisons refuse equal values and NaN too. Passing guarantees that nearWanted -
// focalLength and farWanted - focalLength are positive, which ComputeFocusSettings relies on when
// dividing.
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
    // All three series are built on the first call and live until the program ends, so the
    // returned reference stays valid.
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

FocusAnswer ComputeFocusSettings(const FocusRequest& request) {
    FocusAnswer answer;
    // A figure that is never reached stays NaN rather than passing for a result. After NoMarkHolds
    // the focus, exact f-number and optimum are still filled in; the mark, its limits and its Airy
    // disk are not.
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
    const bool toInfinity = std::isinf(b);

    answer.refusal = CheckFocusRequest(request, answer.message);
    if (answer.refusal != FocusRefusal::None) return answer;

    const double f2 = f * f;
    const double twoA = 2 * a;
    if (toInfinity) {
        // Focusing at twice the near limit makes that distance the hyperfocal one, sharp from half
        // of it to infinity. The finite formula below would give infinity over infinity here.
        answer.focus = twoA;
        double k = twoA - f;
        k = c * k;
        answer.fNumberExact = f2 / k;
    } else {
        // The focus is the harmonic mean of the limits: for 2 m to 4 m, 16 / 6 = 2.667 m. With a
        // 50 mm lens and a 0.03 mm circle, the exact f-number is 166.67 / (7.8 + 7.9), about 10.6.
        double s = twoA * b;
        s = s / (a + b);
        answer.focus = s;
        double numerator = f2 / c;
        numerator = numerator * (b - a);
        const double nearTerm = b * (a - f);
        const double farTerm = a * (b - f);
        answer.fNumberExact = numerator / (nearTerm + farTerm);
    }

    answer.diffractionLimitFNumber = DiffractionLimitFNumber(request.circleOfConfusionMm);

    // The spread behind the lens of the images of A and B: f^2 (1/(A - f) - 1/(B - f)), with
    // 1/(B - f) = 0 for B infinite; then in mm.
    double spread = 1 / (a - f);
    if (!toInfinity) spread = spread - 1 / (b - f);
    spread = f2 * spread;
    const double spreadMm = spread * MillimetresPerChartUnit(request.units);
    // Defocus blur at the range's ends, spread / (2N), shrinks as N grows while the Airy disk
    // widens; this N makes them equal. The blur below is the two combined as the root of their
    // summed squares.
    answer.optimumFNumber = std::sqrt(spreadMm / (2 * AIRY_DIAMETER_PER_F_NUMBER_MM));
    answer.optimumBlurMm = std::sqrt(AIRY_DIAMETER_PER_F_NUMBER_MM * spreadMm);
    const std::vector<double>& marks = SeriesMarks(request.series);
    answer.optimumMark = NearestMark(marks, answer.optimumFNumber);

    for (const double mark : marks) {
        if (!(mark >= answer.fNumberExact)) continue;
        const FocusLimits zone = ComputeSharpZone(f, c, mark, answer.focus);
        // Rounding can leave a mark right at the exact f-number just short of the range, so the
        // limits are checked and the next mark is tried.
        if (!Holds(zone, a, b)) continue;
        answer.fNumber = mark;
        answer.nearLimit = zone.nearLimitFt;
        answer.farLimit = zone.farLimitFt;
        answer.airyMm = AiryDiskMm(mark);
        answer.diffraction = DiffractionTakesOver(mark, request.circleOfConfusionMm);
        return answer;
    }
    answer.refusal = FocusRefusal::NoMarkHolds;
    answer.message = "no f-number up to " + FNumberText(marks.back()) + " holds " +
                     MessageDistance(a, request.units) + " to " +
                     MessageDistance(b, request.units) +
                     " sharp: it takes " + FNumberText(answer.fNumberExact) +
                     "; focus stacking can do it";
    return answer;
}
