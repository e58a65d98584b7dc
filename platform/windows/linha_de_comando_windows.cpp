// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/linha_de_comando_windows.h"

namespace veltrim::windows_os {

std::string argumento_citado(std::string_view argumento) {
    if (!argumento.empty() && argumento.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argumento);
    std::string citado = "\"";
    std::size_t barras = 0;
    for (const char c : argumento) {
        if (c == '\\') {
            ++barras;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each stands for half of a
        // pair, and one more escapes the quote itself.
        if (c == '"') citado.append(barras + 1, '\\');
        citado.append(barras, '\\');
        citado += c;
        barras = 0;
    }
    // The closing quote must not be escaped by the argument's own trailing backslashes.
    citado.append(2 * barras, '\\');
    citado += '"';
    return citado;
}

std::string linha_de_comando(std::string_view programa,
                             const std::vector<std::string>& argumentos) {
    // Appending piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on chained operator+.
    std::string linha = "\"";
    linha += programa;
    linha += '"';
    for (const auto& a : argumentos) {
        linha += ' ';
        linha += argumento_citado(a);
    }
    return linha;
}

}  // namespace veltrim::windows_os
