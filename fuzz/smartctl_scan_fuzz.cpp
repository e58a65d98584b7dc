// SPDX-License-Identifier: GPL-3.0-or-later
// The output of `smartctl --scan`.
#include "alvo.h"
#include "health/saida_do_smartctl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    for (const auto& linha : linhas_do_scan(fuzz::como_texto(dados, tamanho))) {
        fuzz::exigir(linha.find('\n') == std::string::npos, "uma linha do scan sem quebras");
        const auto lida = ler_linha_do_scan(linha);
        fuzz::exigir(lida.has_value() == !campos(linha).empty(), "toda linha com campos é lida");
        if (!lida) continue;
        fuzz::exigir(campos(lida->device).size() == 1, "o dispositivo é um campo");
        fuzz::exigir(!lida->tipo || campos(*lida->tipo).size() == 1, "o tipo é um campo");
    }
    return 0;
}
