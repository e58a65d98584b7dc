// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/texto_de_cartao.h"

#include "platform/utf8.h"

namespace veltrim {

namespace {

constexpr std::string_view RETICENCIAS = "…";

bool eh_controle(std::string_view caractere) {
    const auto b = static_cast<unsigned char>(caractere[0]);
    if (caractere.size() == 1) return (b < 0x20 && b != '\n' && b != '\t') || b == 0x7F;
    // The C1 controls, U+0080 to U+009F.
    return b == 0xC2 && static_cast<unsigned char>(caractere[1]) < 0xA0;
}

}  // namespace

std::string texto_de_cartao(std::string_view texto, std::size_t maximo) {
    const std::string valido = utf8_valido(texto);
    std::string_view resto = valido;
    std::string saida;
    saida.reserve(valido.size());
    std::size_t na_linha = 0;
    std::size_t corte = 0;  // where the line's last character that fits before "…" ends
    bool cortada = false;
    while (!resto.empty()) {
        const std::size_t n = comprimento_utf8(resto);
        const auto caractere = resto.substr(0, n);
        resto.remove_prefix(n);
        if (caractere == "\n") {
            saida += '\n';
            na_linha = 0;
            cortada = false;
            continue;
        }
        if (cortada || eh_controle(caractere)) continue;
        if (na_linha == maximo) {
            saida.resize(corte);
            saida += RETICENCIAS;
            cortada = true;
            continue;
        }
        saida += caractere;
        if (++na_linha == maximo - 1) corte = saida.size();
    }
    return saida;
}

std::string outros(std::size_t n) {
    // Piece by piece: GCC 12 at -O3 takes "+" + std::to_string(n) for an overlapping copy and
    // stops the build (-Wrestrict).
    std::string texto = "+";
    texto += std::to_string(n);
    texto += " outros";
    return texto;
}

}  // namespace veltrim
