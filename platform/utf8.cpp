// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace veltrim {

namespace {

constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view BRANCOS = " \t\n\r\v\f";

// A lead byte range, the length of the sequences it starts and the range allowed for the
// second byte; the ranges leave out overlong forms, surrogates and code points past U+10FFFF.
struct Inicio {
    std::uint8_t primeiro_min, primeiro_max;
    std::size_t comprimento;
    std::uint8_t segundo_min, segundo_max;
};

constexpr std::array<Inicio, 9> INICIOS{{
    {0x00, 0x7F, 1, 0, 0},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

std::uint8_t byte(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

}  // namespace

bool eh_controle(std::string_view caractere) {
    const auto b = byte(caractere, 0);
    if (caractere.size() == 1) return b < 0x20 || b == 0x7F;
    return b == 0xC2 && byte(caractere, 1) < 0xA0;
}

std::size_t comprimento_utf8(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto primeiro = byte(bytes, 0);
    const auto inicio = std::ranges::find_if(INICIOS, [primeiro](const Inicio& i) {
        return primeiro >= i.primeiro_min && primeiro <= i.primeiro_max;
    });
    if (inicio == INICIOS.end() || bytes.size() < inicio->comprimento) return 0;
    for (std::size_t i = 1; i < inicio->comprimento; ++i) {
        const std::uint8_t min = i == 1 ? inicio->segundo_min : 0x80;
        const std::uint8_t max = i == 1 ? inicio->segundo_max : 0xBF;
        if (byte(bytes, i) < min || byte(bytes, i) > max) return 0;
    }
    return inicio->comprimento;
}

std::string utf8_valido(std::string_view bytes, bool sem_controles) {
    std::string texto;
    texto.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = comprimento_utf8(bytes);
        if (n == 0 || (sem_controles && eh_controle(bytes.substr(0, n)))) {
            texto += SUBSTITUTO;
            bytes.remove_prefix(n == 0 ? 1 : n);
        } else {
            texto.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
    }
    return texto;
}

std::string_view aparado(std::string_view texto) {
    const auto inicio = texto.find_first_not_of(BRANCOS);
    if (inicio == std::string_view::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(BRANCOS) - inicio + 1);
}

std::vector<std::string_view> campos(std::string_view linha) {
    std::vector<std::string_view> partes;
    std::size_t pos = 0;
    while ((pos = linha.find_first_not_of(BRANCOS, pos)) != std::string_view::npos) {
        const auto fim = std::min(linha.find_first_of(BRANCOS, pos), linha.size());
        partes.push_back(linha.substr(pos, fim - pos));
        pos = fim;
    }
    return partes;
}

std::string com_quebras_lf(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r') {
            saida += texto[i];
            continue;
        }
        saida += '\n';
        if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    }
    return saida;
}

}  // namespace veltrim
