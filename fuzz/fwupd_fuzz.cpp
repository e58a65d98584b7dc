// SPDX-License-Identifier: GPL-3.0-or-later
// The answer of `fwupdmgr get-updates --json`, read as if fwupdmgr had ended in each of the ways
// that take different roads: success, failure, nothing to do, killed by a signal.
#include <array>

#include "alvo.h"
#include "platform/linux/atualizacoes_linux.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    constexpr std::array<std::array<int, 2>, 4> TERMINOS{{{0, 0}, {1, 0}, {2, 0}, {0, 9}}};
    for (const auto& [status, sinal] : TERMINOS) {
        const ProcessoConcluido p{.status = status,
                                  .sinal = sinal,
                                  .saida = std::string(fuzz::como_texto(dados, tamanho))};
        const auto busca = linux_os::titulos_do_fwupd(p);
        fuzz::exigir(terminou_bem(p) || busca.titulos.empty(),
                     "um fwupdmgr que falhou não dá títulos");
        if (busca.falha) fuzz::exigir(!busca.falha->empty(), "uma falha diz o motivo");
    }
    return 0;
}
