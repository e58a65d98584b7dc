// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/saida_padrao.h"

#include <cstdio>

namespace veltrim {

namespace {

// A terminal here takes UTF-8 as any file does.
bool escrever(std::FILE* arquivo, std::string_view texto) {
    return std::fwrite(texto.data(), 1, texto.size(), arquivo) == texto.size() &&
           std::fflush(arquivo) == 0;
}

}  // namespace

bool escrever_na_saida(std::string_view texto) { return escrever(stdout, texto); }
bool escrever_nos_erros(std::string_view texto) { return escrever(stderr, texto); }

}  // namespace veltrim
