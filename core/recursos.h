// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace veltrim {

// The program's own resource folder, where the system keeps it for this executable (share/veltrim
// beside bin/ on Linux, the executable's folder on Windows). Empty when it does not exist.
std::filesystem::path pasta_de_recursos(const std::filesystem::path& pasta_do_executavel);

// A resource file's path: in the program's resource folder, or in the current directory when the
// program has none. The file need not exist.
std::string resource_path(const std::string& relative_path);

// The SMART tool is never taken from the current directory, where anyone could drop a file of
// that name: the program's resource folder when it holds the tool, else the system's; where the
// system has none, the resource folder's path all the same.
std::string caminho_do_smartctl(const std::filesystem::path& pasta_de_recursos);

}  // namespace veltrim
