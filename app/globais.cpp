// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/globais.h"

namespace veltrim {

std::string SMARTCTL_PATH;
std::vector<RamSpeedEntry> RAM_SPEEDS;

}  // namespace veltrim
