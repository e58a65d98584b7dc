// SPDX-License-Identifier: GPL-3.0-or-later
// The suffix automaton that matches device names inside update titles, against a plain search
// of every text, over arbitrary bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "alvo.h"
#include "drivers/automato_de_sufixos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    FuzzedDataProvider entrada(dados, tamanho);
    std::vector<std::string> textos(entrada.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (auto& t : textos) t = entrada.ConsumeRandomLengthString(256);
    const AutomatoDeSufixos automato(textos);
    while (entrada.remaining_bytes() > 0) {
        const auto trecho = entrada.ConsumeRandomLengthString(64);
        const bool esperado = std::ranges::any_of(
            textos, [&](const std::string& t) { return t.find(trecho) != std::string::npos; });
        fuzz::exigir(automato.contem(trecho) == esperado,
                     "o autômato aceita o que algum texto contém, e só isso");
    }
    return 0;
}
