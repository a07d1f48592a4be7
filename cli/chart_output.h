// Where plenoro-chart's output goes: standard output, or a file named on the command line that
// is replaced only by a complete chart.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Exit statuses of an output.
inline constexpr int OUTPUT_WRITTEN = 0;
inline constexpr int OUTPUT_FAILED = 1;

// Writes the chart through `writeChart`, which writes every byte to the stream it is given
// (opened in binary mode) and returns false when a write fails.
//
// `pathUtf8` empty or "-": standard output. Otherwise a file name in UTF-8. Where that names a
// regular file or nothing yet, the chart goes into a new file in the same folder, which takes
// the name only once it is complete and closed: a failure at any step removes the new file and
// leaves an earlier file exactly as it was, and a replaced file keeps its permissions. A file
// that the user may not write is not replaced. Anything else (a device, a pipe) is written
// directly.
//
// No new file is ever left behind: a signal that ends the program meanwhile (SIGINT, SIGTERM,
// SIGHUP; Ctrl+C on Windows) or an abort() (SIGABRT, also where an exception that nothing catches
// ends) removes it first, and then ends the program as it would have; a writer that runs out of
// memory (std::bad_alloc) fails with a message as a write does, and any other exception from it
// removes the new file before it goes on; a write beyond a file-size limit fails with a message
// (SIGXFSZ is ignored).
//
// Returns OUTPUT_WRITTEN, or OUTPUT_FAILED after a message on standard error that names the
// output and the reason ("cannot write the chart to ...": `what` is what is written).
int WriteChartOutput(const std::string& pathUtf8,
                     const std::function<bool(std::FILE*)>& writeChart,
                     std::string_view what = "the chart");
