// SPDX-License-Identifier: GPL-3.0-or-later
// The sound library's own enumeration, for the audio reader program only: loading PortAudio, and
// through it ALSA's plugins and JACK, costs memory for as long as the process lives, and some
// set-ups make it stop the whole process.
#pragma once

#include <vector>

#include "platform/audio.h"

namespace veltrim {

Result<std::vector<DispositivoDeAudio>> enumerar_com_o_portaudio();

}  // namespace veltrim
