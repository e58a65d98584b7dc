// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/mountinfo.h"

#include <charconv>
#include <optional>

#include "platform/utf8.h"

namespace veltrim {

namespace {

bool eh_octal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash in paths as \ooo.
std::string sem_escapes(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\\' && i + 3 < texto.size() && eh_octal(texto[i + 1]) &&
            eh_octal(texto[i + 2]) && eh_octal(texto[i + 3])) {
            saida += static_cast<char>((texto[i + 1] - '0') * 64 + (texto[i + 2] - '0') * 8 +
                                       (texto[i + 3] - '0'));
            i += 3;
        } else {
            saida += texto[i];
        }
    }
    return saida;
}

std::optional<std::pair<unsigned, unsigned>> dispositivo(std::string_view texto) {
    unsigned maior = 0, menor = 0;
    auto dois_pontos = texto.find(':');
    if (dois_pontos == std::string_view::npos) return {};
    auto fim_maior = texto.data() + dois_pontos;
    auto fim = texto.data() + texto.size();
    auto [p1, e1] = std::from_chars(texto.data(), fim_maior, maior);
    auto [p2, e2] = std::from_chars(fim_maior + 1, fim, menor);
    if (e1 != std::errc{} || p1 != fim_maior || e2 != std::errc{} || p2 != fim) return {};
    return std::pair{maior, menor};
}

std::optional<Montagem> montagem(std::string_view linha) {
    // id parent maj:min root mountpoint options [optional fields...] - fstype source superopts
    auto partes = campos(linha);
    if (partes.size() < 7) return {};
    std::size_t separador = 6;
    while (separador < partes.size() && partes[separador] != "-") ++separador;
    if (separador + 2 >= partes.size()) return {};
    auto numeros = dispositivo(partes[2]);
    if (!numeros) return {};
    Montagem m;
    m.maior = numeros->first;
    m.menor = numeros->second;
    m.ponto = sem_escapes(partes[4]);
    m.tipo = sem_escapes(partes[separador + 1]);
    m.origem = sem_escapes(partes[separador + 2]);
    return m;
}

}  // namespace

std::vector<Montagem> ler_mountinfo(std::string_view texto) {
    std::vector<Montagem> montagens;
    std::size_t pos = 0;
    while (pos < texto.size()) {
        auto fim = texto.find('\n', pos);
        if (fim == std::string_view::npos) fim = texto.size();
        if (auto m = montagem(texto.substr(pos, fim - pos))) montagens.push_back(std::move(*m));
        pos = fim + 1;
    }
    return montagens;
}

}  // namespace veltrim
