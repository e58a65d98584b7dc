// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/meminfo.
#include <cmath>

#include "alvo.h"
#include "platform/linux/metricas_linux.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto uso = linux_os::uso_de_memoria(fuzz::como_texto(dados, tamanho));
    if (!uso) return 0;
    fuzz::exigir(uso->used <= uso->total, "em uso cabe no total");
    fuzz::exigir(uso->total % 1024 == 0, "o total é dado em kB");
    fuzz::exigir(std::isfinite(uso->percent) && uso->percent >= 0.0 && uso->percent <= 100.0,
                 "a parte em uso fica entre 0 e 100 %");
    return 0;
}
