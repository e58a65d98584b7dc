// SPDX-License-Identifier: GPL-3.0-or-later
// The kernel ring buffer as /dev/kmsg gives it, one record a line, and the hardware-error reader.
#include "alvo.h"
#include "platform/formatos/registros_do_kernel.h"

namespace {

struct Leitores {
    veltrim::LeitorDeRelatos processador{veltrim::ErroDeHardware::processador};
    veltrim::LeitorDeRelatos memoria{veltrim::ErroDeHardware::memoria};
    bool processador_achou = false;
};

void ler_linha(std::string_view linha, Leitores& leitores) {
    using namespace veltrim;
    const auto registro = registro_kmsg(linha);
    if (!registro) return;
    fuzz::exigir(registro->prioridade >= 0 && registro->prioridade <= 7, "um nível do syslog");
    if (leitores.processador.ler(registro->texto)) leitores.processador_achou = true;
    // A memory report is a processor report too, given when it starts or when it became counted.
    const bool de_memoria = leitores.memoria.ler(registro->texto).has_value();
    fuzz::exigir(!de_memoria || leitores.processador_achou,
                 "todo erro de memória também conta para a CPU");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    auto texto = veltrim::fuzz::como_texto(dados, tamanho);
    Leitores leitores;
    while (!texto.empty()) {
        const auto fim = texto.find('\n');
        ler_linha(texto.substr(0, fim), leitores);
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    }
    return 0;
}
