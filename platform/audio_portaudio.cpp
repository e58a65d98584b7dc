// SPDX-License-Identifier: GPL-3.0-or-later
#include <portaudio.h>

#include "platform/audio_configuracao.h"
#include "platform/audio_portaudio.h"
#include "platform/audio_silencio.h"
#include "platform/utf8.h"

namespace veltrim {

namespace {

Failure falha_do_portaudio(PaError erro) {
    return {std::string("PortAudio: ") + Pa_GetErrorText(erro)};
}

}  // namespace

Result<std::vector<DispositivoDeAudio>> enumerar_com_o_portaudio() {
    silenciar_bibliotecas_de_audio();
    preparar_configuracao_de_audio();
    if (const PaError erro = Pa_Initialize(); erro != paNoError) return falha_do_portaudio(erro);
    const PaDeviceIndex total = Pa_GetDeviceCount();
    if (total < 0) {
        Pa_Terminate();
        return falha_do_portaudio(total);
    }
    std::vector<DispositivoDeAudio> dispositivos;
    for (PaDeviceIndex i = 0; i < total; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info) continue;
        std::optional<std::string> nome;
        if (info->name) nome = utf8_valido(info->name);
        dispositivos.push_back({nome, info->maxInputChannels, info->maxOutputChannels});
    }
    // Only the list is needed: the devices are released at once.
    Pa_Terminate();
    return dispositivos;
}

}  // namespace veltrim
