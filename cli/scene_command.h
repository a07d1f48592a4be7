// The subcommands that go from a scene to the settings, "focus" (where to focus and which
// f-number) and "stack" (a focus-stacking plan), and what they share: the lens, the circle of
// confusion (typed, a sensor's, or from the pixels), the wanted range, the units, the format and
// the output, read by the engine's scene options (scene_options.h) and written by its writers
// (scene_answer.h). Exit statuses as plenoro-chart's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "scene_options.h"

// The subcommands' bodies: the arguments after the subcommand's name, in UTF-8.
int FocusCommand(const std::vector<std::string>& arguments);
int StackCommand(const std::vector<std::string>& arguments);

// The options that both subcommands take, their texts read into `texts`.
struct SceneCommandLine {
    SceneOptionTexts texts;
    std::vector<std::string> focalLengths;  // as given: split into lenses after the reading
    std::string format;
    std::string outputPath;
};
void AddSceneOptions(OptionSet& options, SceneCommandLine& line);

// Parses the arguments. Returns -1 when the options were read (the lenses split into
// line.texts.focalLengths), else the status to end with: the help or the version written, or a
// usage error reported.
int ParseSceneCommandLine(std::string_view subcommand, const std::vector<std::string>& arguments,
                          OptionSet& options, SceneCommandLine& line, const std::string& help);

// The format's index among `names` (any case, spaces around dropped; empty: 0), or -1 after a
// message that names --format and the formats.
int ReadFormat(const std::string& typed, const std::vector<std::string_view>& names);

// Reports each problem on standard error ("plenoro-chart: --near: ..."); returns 2.
int RefuseProblems(const std::vector<SceneOptionProblem>& problems);

// The help of the options both subcommands take (after their own), in --help's layout.
void AppendSceneOptionsHelp(std::string& help, std::string_view formats);
