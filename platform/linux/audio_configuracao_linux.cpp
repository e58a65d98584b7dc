// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio_configuracao.h"

#include <alsa/asoundlib.h>

#include <memory>
#include <string_view>

namespace veltrim {

namespace {

constexpr std::string_view PADRAO_SEM_PLACA = "pcm.default { type hw card veltrim_sem_placa }\n";

bool definido(const char* chave) {
    snd_config_t* no = nullptr;
    return snd_config_search(snd_config, chave, &no) >= 0;
}

}  // namespace

// PortAudio 19.6 stops the whole program on a failed assertion when ALSA's configuration names
// neither a "default" nor a "dmix" device and every other device it names opens, which includes
// a configuration that names no device at all. When both are missing, this adds a "default" that
// no card answers: PortAudio counts it, cannot open it, and lists exactly the devices it lists
// otherwise.
void preparar_configuracao_de_audio() {
    if (snd_config_update() < 0 || !snd_config) return;
    if (definido("pcm.default") || definido("pcm.dmix")) return;
    snd_input_t* entrada = nullptr;
    if (snd_input_buffer_open(&entrada, PADRAO_SEM_PLACA.data(),
                              static_cast<ssize_t>(PADRAO_SEM_PLACA.size())) < 0) {
        return;
    }
    std::unique_ptr<snd_input_t, decltype(&snd_input_close)> dona(entrada, &snd_input_close);
    snd_config_load(snd_config, entrada);
}

}  // namespace veltrim
