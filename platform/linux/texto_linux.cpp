// SPDX-License-Identifier: GPL-3.0-or-later
#include <unicode/ucasemap.h>

#include <memory>

#include "platform/texto.h"

namespace veltrim {

namespace {

using Mapa = std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>;

// A case map serves one thread at a time; each thread keeps its own.
UCaseMap* mapa_da_thread() {
    thread_local Mapa mapa = [] {
        UErrorCode erro = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", 0, &erro);
        return Mapa(U_FAILURE(erro) ? nullptr : m, &ucasemap_close);
    }();
    return mapa.get();
}

}  // namespace

std::string minusculas(std::string_view texto) {
    UCaseMap* mapa = mapa_da_thread();
    if (!mapa || texto.empty()) return std::string(texto);
    std::string saida(texto.size(), '\0');
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        UErrorCode erro = U_ZERO_ERROR;
        const int32_t n =
            ucasemap_utf8ToLower(mapa, saida.data(), static_cast<int32_t>(saida.size()),
                                 texto.data(), static_cast<int32_t>(texto.size()), &erro);
        if (erro == U_BUFFER_OVERFLOW_ERROR) {
            saida.resize(static_cast<std::size_t>(n));
            continue;
        }
        if (U_FAILURE(erro)) return std::string(texto);
        saida.resize(static_cast<std::size_t>(n));
        return saida;
    }
    return std::string(texto);
}

}  // namespace veltrim
