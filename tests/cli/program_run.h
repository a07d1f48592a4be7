// Starts a program of the build as a user would, with its standard output and error going into
// files, and waits for it to end.
#pragma once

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
