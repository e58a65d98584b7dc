// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrim::linux_os {

// PortAudio 19.6 stops the whole program on a failed assertion when ALSA's configuration names
// neither a "default" nor a "dmix" device and every other device it names opens, which includes
// a configuration that names no device at all. When both are missing, this adds, in this
// process's copy of the configuration only, a "default" that no card answers: PortAudio counts
// it, cannot open it, and lists exactly the devices it lists otherwise. Call before each
// Pa_Initialize.
void garantir_padrao_do_alsa();

}  // namespace veltrim::linux_os
