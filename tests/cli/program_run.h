// Starts a program of the build as a user would, with its standard output and error going into
// files, and waits for it to end; runs plenoro-chart so, reads back what it wrote, and holds its
// output to the fingerprints every build must match. What every command-line test shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The path of a program that the build puts at `relativePath` from this test program's folder.
std::filesystem::path BesideThisProgram(const std::string& relativePath);

// Runs the program with the arguments (UTF-8; a Windows program receives them as wide text) in
// the current working folder; standard output goes into the file `stdoutPath` (created or
// emptied), standard error into `stderrPath`. Returns the exit status, or -1 when the program
// could not be started or did not end normally.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& stdoutPath, const std::filesystem::path& stderrPath);

// The command line as a test's message names it: "plenoro-chart 'dof' '--focus' '3'".
std::string Describe(const std::vector<std::string>& args);

// FNV-1a, 64 bits: a short fingerprint of an output's bytes, which every build must match.
std::uint64_t Fingerprint(const std::string& bytes);

// What a run left behind: its exit status, the bytes of its standard output, and its standard
// error with CR LF read as LF (text mode on Windows).
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The text with every CR dropped: CR LF read as LF.
std::string WithoutCarriageReturns(std::string text);

// Runs the program as RunProgram does, standard output into `stdoutPath` and standard error into
// "stderr.txt" in the current working folder, and reads both back. A device in the place of
// standard output (/dev/full) is not read back.
Outcome RunAndRead(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& stdoutPath = "stdout.bin");

// The build's plenoro-chart, beside this test program.
const std::filesystem::path& PlenoroChartProgram();

// Runs the build's plenoro-chart as RunAndRead runs a program.
Outcome RunPlenoroChart(const std::vector<std::string>& args,
                        const std::filesystem::path& stdoutPath = "stdout.bin");

// A command line whose output every build must write alike: its size and fingerprint as the
// native build writes it.
struct FingerprintCase {
    std::vector<std::string> args;
    std::size_t size;
    std::uint64_t fingerprint;
};
// Runs each case's command line with plenoro-chart and expects it to end well with output of
// that size and fingerprint (a test's failures name the command line).
void ExpectFingerprints(const std::vector<FingerprintCase>& cases);

// A command line that is refused as a usage error, with the whole of its standard error.
struct RefusalCase {
    std::vector<std::string> args;
    std::string err;
};
// Runs each case's command line with plenoro-chart and "-o answer.txt" and expects it refused:
// exit status 2, exactly `err` on standard error, nothing on standard output and no answer.txt.
void ExpectRefusals(const std::vector<RefusalCase>& cases);

// Runs the command line with plenoro-chart to standard output and again with "-o answer.txt",
// and expects the second run to end well with nothing on standard output and the first run's
// bytes in answer.txt.
void ExpectOutputFileHoldsStandardOutput(const std::vector<std::string>& args);
