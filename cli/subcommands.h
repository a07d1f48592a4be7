// plenoro-chart's subcommands ("plenoro-chart dof ..."): each reads the arguments after its name
// (UTF-8) by its option table (option_table.h) and returns the program's exit status.
// plenoro_chart.cpp lists them in its table of subcommands.
#pragma once

#include <string>
#include <vector>

// The depth of field at one focus distance or several (dof_command.cpp).
int DofCommand(const std::vector<std::string>& arguments);
// Where to focus and which f-number hold a range sharp (focus_command.cpp).
int FocusCommand(const std::vector<std::string>& arguments);
// A focus-stacking plan (stack_command.cpp).
int StackCommand(const std::vector<std::string>& arguments);
// How blurred a point off the focus will be (picture_commands.cpp).
int BlurCommand(const std::vector<std::string>& arguments);
// The angles of view and what the frame holds, or where to stand to frame a width.
int FrameCommand(const std::vector<std::string>& arguments);
// The same picture on another camera.
int EquivalentCommand(const std::vector<std::string>& arguments);
