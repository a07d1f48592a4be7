#include "chart_options.h"

ChartOptionsResult ReadChartOptions(const ChartOptionTexts&) { return {}; }  // not yet written

std::optional<double> ReadStrictNumber(std::string_view, std::string*) { return std::nullopt; }

std::string_view ChartOptionFlag(ChartOption) { return {}; }

std::string DistanceLabelList() { return {}; }

std::string FStopLabelList() { return {}; }
