// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/dispositivos_de_audio.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/utf8.h"

namespace veltrim {

namespace {

constexpr std::string_view DISPOSITIVO = "dispositivo\t";
constexpr std::string_view FALHA = "falha\t";
constexpr std::string_view FIM = "fim";
constexpr std::string_view HEX = "0123456789abcdef";

bool escapado(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\'; }

std::string escapar(std::string_view texto) {
    std::string saida;
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (!escapado(b)) {
            saida += c;
            continue;
        }
        saida += "\\x";
        saida += HEX[b >> 4];
        saida += HEX[b & 0xF];
    }
    return saida;
}

std::optional<int> digito_hex(char c) {
    const auto pos = HEX.find(c);
    if (pos == std::string_view::npos) return std::nullopt;
    return static_cast<int>(pos);
}

// Only the form escapar writes: any other backslash, a raw control character or bytes that are
// not UTF-8 mean the text did not come from the reader.
std::optional<std::string> desescapar(std::string_view texto) {
    if (utf8_valido(texto) != texto) return std::nullopt;
    std::string saida;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        if (b != '\\') {
            if (escapado(b)) return std::nullopt;
            saida += texto[i];
            continue;
        }
        if (i + 3 >= texto.size() || texto[i + 1] != 'x') return std::nullopt;
        const auto alto = digito_hex(texto[i + 2]);
        const auto baixo = digito_hex(texto[i + 3]);
        if (!alto || !baixo) return std::nullopt;
        const auto valor = static_cast<unsigned char>(*alto * 16 + *baixo);
        if (!escapado(valor)) return std::nullopt;
        saida += static_cast<char>(valor);
        i += 3;
    }
    return saida;
}

// A channel count as the reader writes it: decimal, no sign, no leading zero.
std::optional<int> canais(std::string_view texto) {
    if (texto.empty() || (texto.size() > 1 && texto[0] == '0')) return std::nullopt;
    if (!std::ranges::all_of(texto, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc() || fim != texto.data() + texto.size()) return std::nullopt;
    return valor;
}

std::optional<DispositivoDeAudio> dispositivo(std::string_view resto) {
    const auto tab1 = resto.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    const auto tab2 = resto.find('\t', tab1 + 1);
    const auto entradas = canais(resto.substr(0, tab1));
    const auto saidas = canais(resto.substr(
        tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1));
    if (!entradas || !saidas) return std::nullopt;
    DispositivoDeAudio d{std::nullopt, *entradas, *saidas};
    if (tab2 != std::string_view::npos) {
        d.nome = desescapar(resto.substr(tab2 + 1));
        if (!d.nome) return std::nullopt;
    }
    return d;
}

Failure ilegivel(std::size_t linha) {
    return {"o leitor de áudio deu uma resposta inesperada (linha " + std::to_string(linha) + ")"};
}

}  // namespace

std::string escrever_dispositivos_de_audio(const Result<std::vector<DispositivoDeAudio>>& lista) {
    std::string saida;
    if (!lista) {
        saida += std::string(FALHA) + escapar(lista.falha().descricao) + "\n";
    } else {
        for (const auto& d : lista.valor()) {
            saida += std::string(DISPOSITIVO) + std::to_string(d.max_entradas) + "\t" +
                     std::to_string(d.max_saidas);
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "\t" + string.
            if (d.nome) {
                saida += '\t';
                saida += escapar(*d.nome);
            }
            saida += "\n";
        }
    }
    saida += std::string(FIM) + "\n";
    return saida;
}

Result<std::vector<DispositivoDeAudio>> ler_dispositivos_de_audio(std::string_view saida) {
    std::vector<DispositivoDeAudio> dispositivos;
    std::optional<Failure> falha;
    std::size_t numero = 0;
    for (std::size_t inicio = 0; inicio < saida.size();) {
        ++numero;
        const auto fim = saida.find('\n', inicio);
        if (fim == std::string_view::npos) return ilegivel(numero);
        const auto linha = saida.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (linha == FIM) {
            if (inicio != saida.size()) return ilegivel(numero + 1);
            if (falha) return *falha;
            return dispositivos;
        }
        if (falha) return ilegivel(numero);
        if (linha.starts_with(DISPOSITIVO)) {
            auto d = dispositivo(linha.substr(DISPOSITIVO.size()));
            if (!d) return ilegivel(numero);
            dispositivos.push_back(std::move(*d));
        } else if (linha.starts_with(FALHA) && dispositivos.empty()) {
            auto descricao = desescapar(linha.substr(FALHA.size()));
            if (!descricao) return ilegivel(numero);
            falha = Failure{std::move(*descricao)};
        } else {
            return ilegivel(numero);
        }
    }
    return ilegivel(numero + 1);
}

}  // namespace veltrim
