// WriteChart with the platform's "open" action, in a file of its own: a program that never shows
// a chart (plenoro-chart) links the chart writer without any shell code.
#include "chart_file.h"

#include "shell_open.h"

bool WriteChart(const ChartRequest& request) {
    return WriteChart(request, OpenWithDefaultViewer);
}
