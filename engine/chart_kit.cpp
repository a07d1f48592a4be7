#include "chart_kit.h"

bool FileChartSink::Write(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
           std::fflush(file_) == 0;
}

bool StringChartSink::Write(std::string_view bytes) {
    text_.append(bytes);
    return true;
}

bool WriteChartKit(const ChartKitRequest&, ChartSink&) { return false; }  // not yet written
