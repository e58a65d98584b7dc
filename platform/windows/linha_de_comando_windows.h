// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows program gets one command line, which it splits into arguments itself; these quote an
// argument list so that the split (CommandLineToArgvW, the C runtime's) gives it back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrim::windows_os {

// The argument as it is, when it is not empty and has no blank or quote; else within quotes, with
// each quote and each run of backslashes before a quote or the closing quote escaped.
std::string argumento_citado(std::string_view argumento);

// The program within quotes (the first word is split by simpler rules, with no escapes, and a
// Windows path holds no quote), then each argument quoted, separated by spaces.
std::string linha_de_comando(std::string_view programa, const std::vector<std::string>& argumentos);

}  // namespace veltrim::windows_os
