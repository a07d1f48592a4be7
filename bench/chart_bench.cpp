// Speed of the chart writer and of the distance text, each next to a floor that does only the
// unavoidable part of the same work:
//  - WriteChart of the largest chart against writing the same bytes to the same file with the
//    same per-line fwrite and fflush (goal: within 1.5 times the floor);
//  - FormatDistance against snprintf on the same distances (goal: no slower);
//  - the largest lens-kit request (ten lenses, every distance and f-number, CSV) against the
//    largest text chart, per cell, both written into a file (goal: within 1.2 times).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart_file.h"
#include "chart_kit.h"
#include "distance_text.h"
#include "dof_formulas.h"
#include "tables.h"
#include "temp_folder.h"

namespace {

// Every distance column and every f-number: the most a chart ever holds.
constexpr ChartRequest LARGEST_CHART{50, 0.02, 0, DistanceTable::COUNT - 1, 0,
                                     FStopTable::COUNT - 1};

// The chart's lines as WriteChart writes them, each with its CR LF.
std::vector<std::string> ChartLines(const ChartRequest& request) {
    const auto noViewer = [](const char*) {};
    if (!WriteChart(request, noViewer)) return {};
    std::ifstream in(CHART_FILE_NAME, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

void BM_WriteChart(benchmark::State& state) {
    TempWorkingFolder folder;
    const ChartOpener noViewer = [](const char*) {};
    for (auto _ : state) {
        if (!WriteChart(LARGEST_CHART, noViewer)) {
            state.SkipWithError("WriteChart failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(CHART_FILE_NAME)));
}
BENCHMARK(BM_WriteChart);

// The floor: the same bytes, the same file, the same fwrite and fflush per line, nothing else.
void BM_WriteChartFloor(benchmark::State& state) {
    TempWorkingFolder folder;
    const std::vector<std::string> lines = ChartLines(LARGEST_CHART);
    if (lines.empty()) {
        state.SkipWithError("no chart to copy");
        return;
    }
    std::int64_t size = 0;
    for (const std::string& line : lines) size += static_cast<std::int64_t>(line.size());
    for (auto _ : state) {
        std::FILE* file = std::fopen(CHART_FILE_NAME, "wb");
        if (file == nullptr) {
            state.SkipWithError("fopen failed");
            break;
        }
        for (const std::string& line : lines) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fflush(file);
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WriteChartFloor);

// Distances as charts meet them: the near and far limits and hyperfocal distances of every cell
// for a range of lenses, keeping those FormatDistance writes as numbers (0 up to 9999.5).
std::vector<double> ChartDistances() {
    std::vector<double> distances;
    const auto keep = [&](double distanceFt) {
        if (distanceFt >= 0.0 && distanceFt < NARROW_CEILING_FT) distances.push_back(distanceFt);
    };
    for (const double focalLengthMm : {20.0, 35.0, 50.0, 85.0, 200.0}) {
        for (const double circleOfConfusionMm : {0.02, 0.03}) {
            const double focalLengthFt = MillimetresToFeet(focalLengthMm);
            const double circleOfConfusionFt = MillimetresToFeet(circleOfConfusionMm);
            for (int s = 0; s < FStopTable::COUNT; ++s) {
                const double fNumber = FStopTable::At(s);
                keep(ComputeHyperfocal(focalLengthFt, circleOfConfusionFt, fNumber));
                for (int i = 0; i < DistanceTable::COUNT; ++i) {
                    const FocusLimits limits = ComputeFocusLimits(
                        focalLengthFt, circleOfConfusionFt, fNumber, DistanceTable::At(i));
                    keep(limits.nearLimitFt);
                    keep(limits.farLimitFt);
                }
            }
        }
    }
    return distances;
}

const std::vector<double>& AllDistances() {
    static const std::vector<double> distances = ChartDistances();
    return distances;
}

// The part of them written with one decimal, where both sides convert with "%.1f".
const std::vector<double>& OneDecimalDistances() {
    static const std::vector<double> distances = [] {
        std::vector<double> shortOnes;
        for (const double distanceFt : AllDistances()) {
            if (distanceFt <= ONE_DECIMAL_LIMIT_FT) shortOnes.push_back(distanceFt);
        }
        return shortOnes;
    }();
    return distances;
}

void FormatEach(benchmark::State& state, const std::vector<double>& distances) {
    for (auto _ : state) {
        for (const double distanceFt : distances) {
            std::string text = FormatDistance(distanceFt, false);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(distances.size()));
}

// snprintf with the format FormatDistance chooses for each value: "%.0f" above 9.95, else "%.1f".
void PrintEach(benchmark::State& state, const std::vector<double>& distances) {
    char buffer[32];
    for (auto _ : state) {
        for (const double distanceFt : distances) {
            const char* format = distanceFt > ONE_DECIMAL_LIMIT_FT ? "%.0f" : "%.1f";
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, format, distanceFt));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(distances.size()));
}

void BM_FormatDistance_All(benchmark::State& state) { FormatEach(state, AllDistances()); }
void BM_Snprintf_All(benchmark::State& state) { PrintEach(state, AllDistances()); }
void BM_FormatDistance_OneDecimal(benchmark::State& state) {
    FormatEach(state, OneDecimalDistances());
}
void BM_Snprintf_OneDecimal(benchmark::State& state) { PrintEach(state, OneDecimalDistances()); }
BENCHMARK(BM_FormatDistance_All);
BENCHMARK(BM_Snprintf_All);
BENCHMARK(BM_FormatDistance_OneDecimal);
BENCHMARK(BM_Snprintf_OneDecimal);

// A kit request written into a file per iteration, as plenoro-chart -o writes it; the "cells"
// counter is its count of cells (f-number by distance, for every lens), for the time per cell.
void WriteKitToFile(benchmark::State& state, const ChartKitRequest& request) {
    TempWorkingFolder folder;
    for (auto _ : state) {
        std::FILE* file = std::fopen("kit.out", "wb");
        if (file == nullptr) {
            state.SkipWithError("fopen failed");
            break;
        }
        FileChartSink sink(file);
        const bool written = WriteChartKit(request, sink);
        std::fclose(file);
        if (!written) {
            state.SkipWithError("WriteChartKit failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size("kit.out")));
    state.counters["cells"] = static_cast<double>(
        request.focalLengthsMm.size() *
        static_cast<std::size_t>(request.lastDistanceIndex - request.firstDistanceIndex + 1) *
        static_cast<std::size_t>(request.lastStopIndex - request.firstStopIndex + 1));
}

ChartKitRequest LargestKit(std::vector<double> focalLengthsMm, DistanceUnits units,
                           ChartFormat format) {
    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengthsMm);
    request.circleOfConfusionMm = 0.03;
    request.units = units;
    request.firstDistanceIndex = 0;
    request.lastDistanceIndex = DistanceTable::COUNT - 1;
    request.firstStopIndex = 0;
    request.lastStopIndex = FStopTable::COUNT - 1;
    request.format = format;
    return request;
}

// The largest text chart: one lens in feet, the dialog's chart.
void BM_TextChart(benchmark::State& state) {
    WriteKitToFile(state, LargestKit({50}, DistanceUnits::Feet, ChartFormat::Text));
}
BENCHMARK(BM_TextChart);

// The largest request: ten lenses, every distance and f-number, as CSV.
void BM_CsvKit(benchmark::State& state) {
    WriteKitToFile(state, LargestKit({14, 20, 24, 35, 50, 85, 105, 135, 200, 400},
                                     DistanceUnits::Feet, ChartFormat::Csv));
}
BENCHMARK(BM_CsvKit);

}  // namespace

BENCHMARK_MAIN();
