// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa_padrao_linux.h"

#include <alsa/asoundlib.h>

#include <memory>
#include <string_view>

namespace veltrim::linux_os {

namespace {

constexpr std::string_view PADRAO_SEM_PLACA = "pcm.default { type hw card veltrim_sem_placa }\n";

bool definido(const char* chave) {
    snd_config_t* no = nullptr;
    return snd_config_search(snd_config, chave, &no) >= 0;
}

}  // namespace

void garantir_padrao_do_alsa() {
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

}  // namespace veltrim::linux_os
