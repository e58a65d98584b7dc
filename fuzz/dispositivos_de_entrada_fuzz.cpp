// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/bus/input/devices.
#include "alvo.h"
#include "platform/formatos/dispositivos_de_entrada.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    for (const auto& d : ler_dispositivos_de_entrada(fuzz::como_texto(dados, tamanho))) {
        fuzz::exigir(fuzz::texto_exibivel(d.nome), "o nome é texto exibível");
        eh_teclado(d);
        eh_apontador(d);
    }
    return 0;
}
