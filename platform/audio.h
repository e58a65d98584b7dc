// SPDX-License-Identifier: GPL-3.0-or-later
// The audio devices the sound library sees, across all of its host interfaces.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace veltrim {

struct DispositivoDeAudio {
    std::optional<std::string> nome;
    int max_entradas = 0;
    int max_saidas = 0;
};

// In the library's order; the same device seen through two host interfaces is listed twice.
Result<std::vector<DispositivoDeAudio>> enumerar_dispositivos_de_audio();

}  // namespace veltrim
