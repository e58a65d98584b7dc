// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/self/mountinfo.
#include <algorithm>

#include "alvo.h"
#include "platform/formatos/mountinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto texto = fuzz::como_texto(dados, tamanho);
    const auto montagens = ler_mountinfo(texto);
    fuzz::exigir(montagens.size() <= static_cast<std::size_t>(std::ranges::count(texto, '\n')) + 1,
                 "no máximo uma montagem por linha");
    for (const auto& m : montagens) {
        fuzz::exigir(!m.ponto.empty() && !m.tipo.empty() && !m.origem.empty(),
                     "ponto, tipo e origem vêm de campos não vazios");
    }
    return 0;
}
