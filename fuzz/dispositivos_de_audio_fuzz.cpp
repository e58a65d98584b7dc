// SPDX-License-Identifier: GPL-3.0-or-later
// The audio reader's device list.
#include <algorithm>

#include "alvo.h"
#include "platform/formatos/dispositivos_de_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto texto = fuzz::como_texto(dados, tamanho);
    const auto lida = ler_dispositivos_de_audio(texto);
    if (!lida) {
        fuzz::exigir(utf8_valido(lida.falha().descricao) == lida.falha().descricao,
                     "a falha é UTF-8 válido");
        return 0;
    }
    fuzz::exigir(escrever_dispositivos_de_audio(lida) == texto,
                 "só se lê o que o leitor escreve, e inteiro");
    for (const auto& d : lida.valor()) {
        fuzz::exigir(!d.nome || utf8_valido(*d.nome) == *d.nome, "nomes em UTF-8 válido");
        fuzz::exigir(d.max_entradas >= 0 && d.max_saidas >= 0, "canais não negativos");
    }
    return 0;
}
