// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace veltrim {

// Folder of the running program's executable, or empty when the system cannot tell.
std::filesystem::path pasta_do_executavel();

}  // namespace veltrim
