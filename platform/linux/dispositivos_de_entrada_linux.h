// SPDX-License-Identifier: GPL-3.0-or-later
// Linux readers of the pointing devices and keyboards, from proc/bus/input/devices under the
// directory that stands for "/", so tests run them on a fixture tree.
#pragma once

#include <filesystem>

#include "platform/inventario.h"

namespace veltrim::linux_os {

// In the kernel's order; a device that is both (one interface of a keyboard with a touchpad) is
// in both lists. Without the file (a container) the lists are empty.
Lista<Win32_PointingDevice> ler_dispositivos_apontadores(const std::filesystem::path& raiz);
Lista<Win32_Keyboard> ler_teclados(const std::filesystem::path& raiz);

}  // namespace veltrim::linux_os
