// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio_configuracao.h"

namespace veltrim {

// PortAudio's Windows host interfaces read no configuration of the program's own.
void preparar_configuracao_de_audio() {}

}  // namespace veltrim
