// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/saida_padrao.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

namespace {

// Pieces small enough for any console's write buffer.
constexpr std::size_t PEDACO = 8192;

bool escrever_no_console(HANDLE console, std::string_view texto) {
    const auto largo = windows_os::para_utf16(texto);
    std::size_t feito = 0;
    while (feito < largo.size()) {
        std::size_t n = std::min(PEDACO, largo.size() - feito);
        // A surrogate pair stays in one piece.
        if (feito + n < largo.size() && IS_HIGH_SURROGATE(largo[feito + n - 1])) --n;
        DWORD escritos = 0;
        if (!WriteConsoleW(console, largo.data() + feito, static_cast<DWORD>(n), &escritos,
                           nullptr) ||
            escritos == 0)
            return false;
        feito += escritos;
    }
    return true;
}

bool escrever(std::FILE* arquivo, DWORD qual, std::string_view texto) {
    const HANDLE h = GetStdHandle(qual);
    DWORD modo = 0;
    if (h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo)) {
        // What the C runtime still holds goes first, in order.
        std::fflush(arquivo);
        return escrever_no_console(h, texto);
    }
    return std::fwrite(texto.data(), 1, texto.size(), arquivo) == texto.size() &&
           std::fflush(arquivo) == 0;
}

}  // namespace

bool escrever_na_saida(std::string_view texto) {
    return escrever(stdout, STD_OUTPUT_HANDLE, texto);
}
bool escrever_nos_erros(std::string_view texto) {
    return escrever(stderr, STD_ERROR_HANDLE, texto);
}

}  // namespace veltrim
