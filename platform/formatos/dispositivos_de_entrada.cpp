// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/dispositivos_de_entrada.h"

#include <algorithm>
#include <charconv>

#include "platform/utf8.h"

namespace veltrim {

namespace {

// Codes from the kernel's input-event-codes.h.
constexpr unsigned EV_KEY = 0x01;
constexpr unsigned EV_REL = 0x02;
constexpr unsigned EV_ABS = 0x03;
constexpr unsigned REL_X = 0x00;
constexpr unsigned REL_Y = 0x01;
constexpr unsigned ABS_X = 0x00;
constexpr unsigned ABS_Y = 0x01;
constexpr unsigned BTN_LEFT = 0x110;
constexpr unsigned BTN_TOOL_PEN = 0x140;
constexpr unsigned BTN_TOOL_FINGER = 0x145;
constexpr unsigned BTN_TOUCH = 0x14a;
constexpr unsigned INPUT_PROP_POINTER = 0x00;
constexpr std::uint64_t TECLAS_1_A_31 = 0xFFFFFFFEu;

constexpr std::string_view ESPACOS = " \t\r\f\v";

// The next line of `texto`, removed from it.
std::string_view proxima_linha(std::string_view& texto) {
    const auto fim = texto.find('\n');
    const auto linha = texto.substr(0, fim);
    texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    return linha;
}

// Space-separated hex words, most significant first; empty when any word is not hex of at most
// 64 bits, since the bits of the others could not be placed.
MapaDeBits mapa_de_bits(std::string_view valor) {
    MapaDeBits mapa;
    valor = aparado(valor);
    while (!valor.empty()) {
        const auto fim = std::min(valor.find_first_of(ESPACOS), valor.size());
        std::uint64_t palavra = 0;
        const auto* fim_da_palavra = valor.data() + fim;
        const auto [ate, erro] = std::from_chars(valor.data(), fim_da_palavra, palavra, 16);
        if (erro != std::errc{} || ate != fim_da_palavra) return {};
        mapa.push_back(palavra);
        valor = aparado(valor.substr(fim));
    }
    std::ranges::reverse(mapa);
    return mapa;
}

// The text between the quotes of `"name"`, up to the last quote since the kernel does not
// escape quotes inside the name.
std::string nome_entre_aspas(std::string_view valor) {
    valor = aparado(valor);
    if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"')
        valor = valor.substr(1, valor.size() - 2);
    return utf8_valido(valor, true);
}

MapaDeBits* mapa_chamado(DispositivoDeEntrada& d, std::string_view chave) {
    if (chave == "PROP") return &d.propriedades;
    if (chave == "EV") return &d.eventos;
    if (chave == "KEY") return &d.teclas;
    if (chave == "REL") return &d.relativos;
    if (chave == "ABS") return &d.absolutos;
    return nullptr;
}

// Applies a line "T: Key=value" to the device; other kinds of line say nothing used here.
void ler_linha(std::string_view linha, DispositivoDeEntrada& d) {
    const auto dois_pontos = linha.find(':');
    const auto igual = linha.find('=');
    if (dois_pontos == std::string_view::npos || igual == std::string_view::npos ||
        igual < dois_pontos)
        return;
    const auto tipo = aparado(linha.substr(0, dois_pontos));
    const auto chave = aparado(linha.substr(dois_pontos + 1, igual - dois_pontos - 1));
    const auto valor = linha.substr(igual + 1);
    if (tipo == "N" && chave == "Name") {
        d.nome = nome_entre_aspas(valor);
    } else if (tipo == "B") {
        if (auto* mapa = mapa_chamado(d, chave)) *mapa = mapa_de_bits(valor);
    }
}

bool tem_relativos_xy(const DispositivoDeEntrada& d) {
    return bit_ligado(d.eventos, EV_REL) && bit_ligado(d.relativos, REL_X) &&
           bit_ligado(d.relativos, REL_Y);
}

bool tem_absolutos_xy(const DispositivoDeEntrada& d) {
    return bit_ligado(d.eventos, EV_ABS) && bit_ligado(d.absolutos, ABS_X) &&
           bit_ligado(d.absolutos, ABS_Y);
}

bool tem_tecla(const DispositivoDeEntrada& d, unsigned codigo) {
    return bit_ligado(d.eventos, EV_KEY) && bit_ligado(d.teclas, codigo);
}

bool eh_mouse(const DispositivoDeEntrada& d) {
    return tem_relativos_xy(d) && tem_tecla(d, BTN_LEFT);
}

// Touchpads and touchscreens; a pen's digitizer also has absolute X and Y and touch.
bool eh_superficie_de_toque(const DispositivoDeEntrada& d) {
    const bool toque = tem_tecla(d, BTN_TOOL_FINGER) || tem_tecla(d, BTN_TOUCH) ||
                       bit_ligado(d.propriedades, INPUT_PROP_POINTER);
    return tem_absolutos_xy(d) && toque && !tem_tecla(d, BTN_TOOL_PEN);
}

}  // namespace

bool bit_ligado(const MapaDeBits& mapa, unsigned bit) {
    const auto palavra = bit / 64;
    return palavra < mapa.size() && (mapa[palavra] >> (bit % 64) & 1u) != 0;
}

std::vector<DispositivoDeEntrada> ler_dispositivos_de_entrada(std::string_view texto) {
    std::vector<DispositivoDeEntrada> dispositivos;
    bool no_bloco = false;
    while (!texto.empty()) {
        const auto linha = proxima_linha(texto);
        if (aparado(linha).empty()) {
            no_bloco = false;
            continue;
        }
        if (!no_bloco) dispositivos.emplace_back();
        no_bloco = true;
        ler_linha(linha, dispositivos.back());
    }
    return dispositivos;
}

bool eh_teclado(const DispositivoDeEntrada& d) {
    return bit_ligado(d.eventos, EV_KEY) && !d.teclas.empty() &&
           (d.teclas.front() & TECLAS_1_A_31) == TECLAS_1_A_31;
}

bool eh_apontador(const DispositivoDeEntrada& d) {
    return eh_mouse(d) || eh_superficie_de_toque(d);
}

}  // namespace veltrim
