// plenoro-chart's body, shared by the entry points of every system (program_entry.cpp).
#pragma once

// Runs plenoro-chart with the command line's arguments in UTF-8; returns its exit status.
int PlenoroChartMain(int argc, char** argv);
