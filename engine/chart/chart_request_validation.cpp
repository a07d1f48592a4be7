#include "chart_request_validation.h"

#include <cmath>

#include "text_to_double.h"

namespace {

// True for a number a chart can be made of. "nan", "inf" and "1e999" convert to values that are
// not finite; a chart of them would be all "nan" or "inf", so they are refused like zero.
bool IsUsableLength(double valueMm) { return valueMm > 0.0 && std::isfinite(valueMm); }

}  // namespace

std::optional<ValidatedLens> ValidateChartRequest(const char* focalLengthText,
                                                  const char* circleOfConfusionText,
                                                  ChartPrompt& prompt) {
    const double focalLengthMm = TextToDouble(focalLengthText);
    if (!IsUsableLength(focalLengthMm)) {
        prompt.ShowMessage(INVALID_FOCAL_LENGTH_MESSAGE);
        return std::nullopt;
    }
    const double circleOfConfusionMm = TextToDouble(circleOfConfusionText);
    if (!IsUsableLength(circleOfConfusionMm)) {
        prompt.ShowMessage(INVALID_CIRCLE_OF_CONFUSION_MESSAGE);
        return std::nullopt;
    }
    if (circleOfConfusionMm > COC_CONFIRM_THRESHOLD_MM &&
        !prompt.AskYesNo(LARGE_CIRCLE_OF_CONFUSION_QUESTION, "Warning!")) {
        return std::nullopt;
    }
    return ValidatedLens{focalLengthMm, circleOfConfusionMm};
}
