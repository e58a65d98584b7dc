// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrim {

// Makes this process's copy of the system's sound configuration one that PortAudio can enumerate
// without stopping the program; the system's own files stay as they are. Call before each
// Pa_Initialize.
void preparar_configuracao_de_audio();

}  // namespace veltrim
