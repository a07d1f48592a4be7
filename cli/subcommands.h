// plenoro-chart's subcommands ("plenoro-chart dof ..."): each reads the arguments after its name
// (UTF-8) and returns the program's exit status. plenoro_chart.cpp lists them in its table.
#pragma once

#include <string>
#include <vector>

// The depth of field at one focus distance or several (dof_command.cpp).
int DofCommand(const std::vector<std::string>& arguments);
