// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio_silencio.h"

namespace veltrim {

// PortAudio's Windows host interfaces talk to the system directly and print nothing of their own.
void silenciar_bibliotecas_de_audio() {}

}  // namespace veltrim
