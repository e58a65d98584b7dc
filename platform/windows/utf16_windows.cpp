// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/utf16_windows.h"

#include <windows.h>

namespace veltrim::windows_os {

// Without MB_ERR_INVALID_CHARS and WC_ERR_INVALID_CHARS the system puts U+FFFD in place of what
// it cannot convert. The texts converted here (names, paths, a program's output) stay far below
// the 2 GiB that the API's int sizes allow.
std::wstring para_utf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int tamanho = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), tamanho, nullptr, 0);
    std::wstring saida(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), tamanho, saida.data(), n);
    return saida;
}

std::string para_utf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int tamanho = static_cast<int>(utf16.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), tamanho, nullptr, 0, nullptr, nullptr);
    std::string saida(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), tamanho, saida.data(), n, nullptr, nullptr);
    return saida;
}

std::string caminho_em_utf8(const std::filesystem::path& caminho) {
    return para_utf8(caminho.native());
}

}  // namespace veltrim::windows_os
