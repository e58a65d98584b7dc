// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: its input as text, and the rules a parser's answer must keep,
// whose breach libFuzzer reports like a crash, keeping the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/utf8.h"

namespace veltrim::fuzz {

inline std::string_view como_texto(const std::uint8_t* dados, std::size_t tamanho) {
    return {reinterpret_cast<const char*>(dados), tamanho};
}

inline void exigir(bool regra_mantida, const char* regra) {
    if (regra_mantida) return;
    std::fprintf(stderr, "regra violada: %s\n", regra);
    std::abort();
}

// Display text: valid UTF-8 with no control characters.
inline bool texto_exibivel(std::string_view texto) { return utf8_valido(texto, true) == texto; }

}  // namespace veltrim::fuzz
