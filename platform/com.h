// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrim {

// Prepares the calling thread for the system's component services; calling it again on the same
// thread is harmless. It is never undone: the thread keeps it until the process ends.
void inicializar_com();

}  // namespace veltrim
