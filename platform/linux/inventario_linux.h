// SPDX-License-Identifier: GPL-3.0-or-later
// Linux readers behind the inventory enumerations. Each takes the directory that stands for "/",
// so tests run the real reader on a fixture tree.
#pragma once

#include <filesystem>

#include "platform/inventario.h"

namespace veltrim::linux_os {

// SMBIOS memory devices from sys/firmware/dmi/tables/DMI; when that table is missing or
// unreadable (it is root's only), the udev database's copy of the same facts.
Lista<Win32_PhysicalMemory> ler_memoria_fisica(const std::filesystem::path& raiz);

// Whole disks holding mounted filesystems, from proc/self/mountinfo and sys/dev/block.
Lista<Win32_LogicalDisk> ler_discos_logicos(const std::filesystem::path& raiz);

}  // namespace veltrim::linux_os
