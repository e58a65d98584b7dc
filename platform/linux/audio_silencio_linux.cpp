// SPDX-License-Identifier: GPL-3.0-or-later
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include "platform/audio_silencio.h"

namespace veltrim {

namespace {

void alsa_calado(const char*, int, const char*, int, const char*, ...) {}
void jack_calado(const char*) {}

}  // namespace

void silenciar_bibliotecas_de_audio() {
    snd_lib_error_set_handler(alsa_calado);
    jack_set_error_function(jack_calado);
    jack_set_info_function(jack_calado);
}

}  // namespace veltrim
