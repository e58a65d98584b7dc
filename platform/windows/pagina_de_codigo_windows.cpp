// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/pagina_de_codigo_windows.h"

#include <windows.h>

#include "platform/utf8.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim::windows_os {

std::string texto_da_pagina_de_codigo(std::string_view bytes, unsigned pagina) {
    if (bytes.empty()) return {};
    const int tamanho = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(pagina, 0, bytes.data(), tamanho, nullptr, 0);
    if (n == 0) return utf8_valido(bytes);
    std::wstring largo(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(pagina, 0, bytes.data(), tamanho, largo.data(), n);
    return para_utf8(largo);
}

}  // namespace veltrim::windows_os
