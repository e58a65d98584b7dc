// SPDX-License-Identifier: GPL-3.0-or-later
// The disk health card: the SMART verdict of every disk the SMART tool finds.
#pragma once

#include <string>

#include "platform/inventario.h"

namespace veltrim {

// One line per disk of the SMART tool's scan (platform/programa.h), blank lines between them, up to
// MAX_ENTRADAS disks and then "+N outros" for the rest; a failure becomes text.
std::string diagnostico_disco(const std::string& smartctl,
                              const Enumeracao<Win32_LogicalDisk>& discos_logicos);

}  // namespace veltrim
