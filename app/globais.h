// SPDX-License-Identifier: GPL-3.0-or-later
// Program-wide values, written once at start-up before any thread that reads them exists.
#pragma once

#include <string>
#include <vector>

#include "monitor/uso.h"

namespace veltrim {

extern std::string SMARTCTL_PATH;
extern std::vector<RamSpeedEntry> RAM_SPEEDS;

}  // namespace veltrim
