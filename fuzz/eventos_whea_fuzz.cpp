// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' hardware error events as Get-WinEvent's ToXml() gives them, and the card each is about.
#include <cstddef>

#include "alvo.h"
#include "platform/formatos/eventos_whea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto texto = fuzz::como_texto(dados, tamanho);
    const auto eventos = ler_eventos_whea(texto);
    fuzz::exigir(eventos.eventos >= 0, "uma contagem");
    std::size_t fechados = 0;
    for (auto i = texto.find("</Event>"); i != std::string_view::npos;
         i = texto.find("</Event>", i + 1))
        ++fechados;
    // The last one may have been cut short with the output.
    fuzz::exigir(static_cast<std::size_t>(eventos.eventos) <= fechados + 1,
                 "só conta um evento que fecha, e o último");
    fuzz::exigir(eventos.eventos > 0 || (!eventos.processador && !eventos.memoria),
                 "sem evento, nenhum cartão");
    componente_do_evento_whea(texto);
    return 0;
}
