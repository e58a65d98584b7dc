// SPDX-License-Identifier: GPL-3.0-or-later
// The kernel ring buffer as /dev/kmsg gives it, one record a line, and the hardware-error filter.
#include "alvo.h"
#include "platform/formatos/registros_do_kernel.h"

namespace {

void ler_linha(std::string_view linha) {
    using namespace veltrim;
    const auto registro = registro_kmsg(linha);
    if (!registro) return;
    fuzz::exigir(registro->prioridade >= 0 && registro->prioridade <= 7, "um nível do syslog");
    // The reader skips lines above level err after a glance, so the glance must never hide one
    // the full reading would keep.
    fuzz::exigir(registro->prioridade > 3 || nivel_a_primeira_vista(linha) <= 3,
                 "a primeira vista não esconde erros");
    const bool de_memoria = passa_no_filtro(*registro, ErroDeHardware::memoria);
    const bool de_processador = passa_no_filtro(*registro, ErroDeHardware::processador);
    fuzz::exigir(!de_memoria || de_processador, "todo erro de memória também conta para a CPU");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    auto texto = veltrim::fuzz::como_texto(dados, tamanho);
    while (!texto.empty()) {
        const auto fim = texto.find('\n');
        ler_linha(texto.substr(0, fim));
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    }
    return 0;
}
