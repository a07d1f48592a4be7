// The create-chart command of the main dialog: the typed numbers are checked, the four list
// selections become table indices, and the chart is written and shown.
#include "plenoro_dlg.h"

#include "chart_file.h"
#include "chart_request_validation.h"
#include "tables.h"

#include <string>

namespace {

// The checks reach the user through message boxes of the dialog.
class DialogChartPrompt final : public ChartPrompt {
public:
    explicit DialogChartPrompt(CWnd& dialog) : m_dialog(dialog) {}

    // Titled with the application's name, one OK button, no icon.
    void ShowMessage(const char* text) override { m_dialog.MessageBox(text, nullptr, MB_OK); }

    // Anything but No lets the request go on.
    bool AskYesNo(const char* text, const char* caption) override {
        return m_dialog.MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) != IDNO;
    }

private:
    CWnd& m_dialog;
};

}  // namespace

std::optional<int> CPlenoroDlg::ListIndex(const CComboBox& list, int count,
                                          std::string (*label)(int), const char* missingMessage) {
    const int selected = list.GetCurSel();
    if (selected != CB_ERR) {
        return selected;
    }
    // Typing into a list's text field clears its selection even when the text is an entry.
    const std::string typed = list.GetWindowText();
    for (int i = 0; i < count; ++i) {
        if (label(i) == typed) {
            return i;
        }
    }
    MessageBox(missingMessage);
    return std::nullopt;
}

void CPlenoroDlg::OnCreateChart() {
    const std::string focalLengthText = m_focalLength.GetWindowText();
    const std::string circleOfConfusionText = m_circleOfConfusion.GetWindowText();

    DialogChartPrompt prompt(*this);
    const std::optional<ValidatedLens> lens =
        ValidateChartRequest(focalLengthText.c_str(), circleOfConfusionText.c_str(), prompt);
    if (!lens) {
        return;
    }

    const std::optional<int> firstStop = ListIndex(m_fstopFrom, FStopTable::COUNT, &FStopTable::Label,
                                                   "Choose the first f-stop from its list.");
    if (!firstStop) {
        return;
    }
    const std::optional<int> lastStop = ListIndex(m_fstopTo, FStopTable::COUNT, &FStopTable::Label,
                                                  "Choose the last f-stop from its list.");
    if (!lastStop) {
        return;
    }
    const std::optional<int> firstDistance =
        ListIndex(m_distanceFrom, DistanceTable::COUNT, &DistanceTable::Label,
                  "Choose the first distance from its list.");
    if (!firstDistance) {
        return;
    }
    const std::optional<int> lastDistance =
        ListIndex(m_distanceTo, DistanceTable::COUNT, &DistanceTable::Label,
                  "Choose the last distance from its list.");
    if (!lastDistance) {
        return;
    }

    ChartRequest request{};
    request.focalLengthMm = lens->focalLengthMm;
    request.circleOfConfusionMm = lens->circleOfConfusionMm;
    request.firstDistanceIndex = *firstDistance;
    request.lastDistanceIndex = *lastDistance;
    request.firstStopIndex = *firstStop;
    request.lastStopIndex = *lastStop;

    // The first index may lie beyond the last: that range is simply empty in the chart.
    if (!WriteChart(request)) {
        MessageBox((std::string("Cannot write the chart file ") + CHART_FILE_NAME + ".").c_str());
    }
    // The dialog stays open with its values, ready for the next chart.
}
