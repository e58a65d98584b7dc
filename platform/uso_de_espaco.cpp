// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/metricas.h"

namespace veltrim {

UsoDeEspaco uso_de_espaco(std::uint64_t usado, std::uint64_t total) {
    return {percentual(static_cast<double>(usado), static_cast<double>(total)), usado, total};
}

}  // namespace veltrim
