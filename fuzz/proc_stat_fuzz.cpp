// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/stat. Every line that starts with "cpu " begins one sample, so one input holds a series
// of readings and the load between each two of them is checked too.
#include <cmath>
#include <optional>
#include <vector>

#include "alvo.h"
#include "platform/linux/metricas_linux.h"

namespace {

using veltrim::linux_os::TemposDeCpu;

std::vector<TemposDeCpu> amostras(std::string_view texto) {
    std::vector<TemposDeCpu> lidas;
    for (std::size_t pos = 0; pos < texto.size();) {
        if (auto tempos = veltrim::linux_os::tempos_de_cpu(texto.substr(pos))) {
            veltrim::fuzz::exigir(tempos->ocupado <= tempos->total, "ocupado cabe no total");
            lidas.push_back(*tempos);
        }
        const auto quebra = texto.find('\n', pos);
        if (quebra == std::string_view::npos) break;
        pos = quebra + 1;
    }
    return lidas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto lidas = amostras(fuzz::como_texto(dados, tamanho));
    TemposDeCpu anterior;
    for (const auto& atual : lidas) {
        const double carga = linux_os::carga_entre(anterior, atual);
        fuzz::exigir(std::isfinite(carga) && carga >= 0.0 && carga <= 100.0,
                     "a carga fica entre 0 e 100 %");
        anterior = atual;
    }
    return 0;
}
