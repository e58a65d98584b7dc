// SPDX-License-Identifier: GPL-3.0-or-later
// Program-wide values, written once at start-up before any thread that reads them exists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monitor/uso.h"

namespace veltrim {

extern std::string SMARTCTL_PATH;
extern std::vector<RamSpeedEntry> RAM_SPEEDS;

// Fixes SMARTCTL_PATH, then reads RAM_SPEEDS from the memory modules. A module query that fails
// leaves RAM_SPEEDS empty and is returned, for the program to report as it reports its own
// errors.
std::optional<Failure> fixar_valores_do_programa();

}  // namespace veltrim
