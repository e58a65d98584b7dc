// SPDX-License-Identifier: GPL-3.0-or-later
#include "cartoes/texto_de_cartao.h"

#include "platform/utf8.h"

namespace veltrim {

namespace {

constexpr std::string_view RETICENCIAS = "…";

// Tabs stay: they only move the text along.
bool sai_do_texto(std::string_view caractere) {
    return caractere != "\t" && eh_controle(caractere);
}

// Printable ASCII, tabs and line feeds, no line longer than `maximo`: the texts the program makes
// itself, which the full pass below would give back unchanged.
bool ja_cabe(std::string_view texto, std::size_t maximo) {
    std::size_t na_linha = 0;
    for (const char c : texto) {
        if (c == '\n') {
            na_linha = 0;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte >= 0x7f || ++na_linha > maximo) return false;
    }
    return true;
}

}  // namespace

std::string texto_de_cartao(std::string_view texto, std::size_t maximo) {
    if (ja_cabe(texto, maximo)) return std::string(texto);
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
        if (cortada || sai_do_texto(caractere)) continue;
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
