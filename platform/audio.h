// SPDX-License-Identifier: GPL-3.0-or-later
// The audio devices the sound library sees, across all of its host interfaces. The sound library
// is asked by the audio reader, a small program of ours beside the others, so the calling process
// never loads it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace veltrim {

struct DispositivoDeAudio {
    std::optional<std::string> nome;
    int max_entradas = 0;
    int max_saidas = 0;

    bool operator==(const DispositivoDeAudio&) const = default;
};

// A real enumeration takes well under a second; a sound server that does not answer must not
// hold the page back for long.
inline constexpr std::chrono::seconds PRAZO_DO_LEITOR_DE_AUDIO{5};

// In the library's order; the same device seen through two host interfaces is listed twice.
Result<std::vector<DispositivoDeAudio>> enumerar_dispositivos_de_audio();

// The same from the reader at `programa`: a reader that cannot be started, crashes, aborts,
// answers past `prazo` or prints anything but a device list is a failure that says so.
Result<std::vector<DispositivoDeAudio>> dispositivos_de_audio_do_leitor(const std::string& programa,
                                                                        std::chrono::seconds prazo);

}  // namespace veltrim
