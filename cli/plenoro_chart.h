// plenoro-chart's body, shared by the entry points of every system (program_entry.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs plenoro-chart with the command line's arguments in UTF-8; returns its exit status.
int PlenoroChartMain(int argc, char** argv);

// Runs plenoro-chart with the arguments after the program's name (UTF-8): a subcommand's name
// first, or the chart's options. Returns its exit status.
int RunPlenoroChart(const std::vector<std::string>& arguments);
// The same inside another program (the fuzz target): what would go to standard output (the
// chart, the answers, the help, the version) goes to `output` and the messages to `error`; a
// file named with -o is written as ever. The process goes on whatever the status.
int RunPlenoroChart(const std::vector<std::string>& arguments, std::FILE* output,
                    std::FILE* error);
