// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "platform/texto.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

std::string minusculas(std::string_view texto) {
    using namespace windows_os;
    if (texto.empty()) return {};
    const auto largo = para_utf16(texto);
    const int tamanho = static_cast<int>(largo.size());
    // The invariant locale with linguistic casing maps by the Unicode tables, whatever the user's
    // language (no Turkish dotless i for "I").
    constexpr DWORD FLAGS = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, FLAGS, largo.data(), tamanho, nullptr, 0,
                                nullptr, nullptr, 0);
    if (n <= 0) return std::string(texto);
    std::wstring minusculo(static_cast<std::size_t>(n), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, FLAGS, largo.data(), tamanho, minusculo.data(), n, nullptr,
                  nullptr, 0);
    return para_utf8(minusculo);
}

}  // namespace veltrim
