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
constexpr unsigned REL_X = 0x00;
constexpr unsigned REL_Y = 0x01;
constexpr unsigned ABS_X = 0x00;
constexpr unsigned ABS_Y = 0x01;
constexpr unsigned ABS_Z = 0x02;
constexpr unsigned ABS_RX = 0x03;
constexpr unsigned ABS_PRESSURE = 0x18;
constexpr unsigned ABS_MT_SLOT = 0x2f;
constexpr unsigned ABS_MT_POSITION_X = 0x35;
constexpr unsigned ABS_MT_POSITION_Y = 0x36;
constexpr unsigned BTN_MOUSE = 0x110;
constexpr unsigned BTN_JOYSTICK = 0x120;
constexpr unsigned BTN_DIGI = 0x140;
constexpr unsigned BTN_TOOL_PEN = 0x140;
constexpr unsigned BTN_TOOL_FINGER = 0x145;
constexpr unsigned BTN_TOUCH = 0x14a;
constexpr unsigned BTN_STYLUS = 0x14b;
constexpr unsigned BTN_DPAD_UP = 0x220;
constexpr unsigned BTN_DPAD_RIGHT = 0x223;
constexpr unsigned BTN_TRIGGER_HAPPY1 = 0x2c0;
constexpr unsigned BTN_TRIGGER_HAPPY40 = 0x2e7;
constexpr unsigned INPUT_PROP_DIRECT = 0x01;
constexpr unsigned INPUT_PROP_POINTING_STICK = 0x05;
constexpr unsigned INPUT_PROP_ACCELEROMETER = 0x06;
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

bool algum_ligado(const MapaDeBits& mapa, unsigned primeiro, unsigned ultimo) {
    for (unsigned bit = primeiro; bit <= ultimo; ++bit)
        if (bit_ligado(mapa, bit)) return true;
    return false;
}

// Joystick buttons are ignored when the last mouse button is set: a mouse with more than 16
// buttons runs into the joystick range.
bool tem_botoes_ou_eixos_de_joystick(const DispositivoDeEntrada& d) {
    const bool botoes = !bit_ligado(d.teclas, BTN_JOYSTICK - 1) &&
                        (algum_ligado(d.teclas, BTN_JOYSTICK, BTN_DIGI - 1) ||
                         algum_ligado(d.teclas, BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY40) ||
                         algum_ligado(d.teclas, BTN_DPAD_UP, BTN_DPAD_RIGHT));
    return botoes || algum_ligado(d.absolutos, ABS_RX, ABS_PRESSURE - 1);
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

// udev's input_id, step by step, so the list matches what the desktop treats as pointers. Key
// and axis bits are read without their event types, as udev reads the sysfs bitmaps; relative
// axes need EV_REL.
bool eh_apontador(const DispositivoDeEntrada& d) {
    const auto tecla = [&](unsigned codigo) { return bit_ligado(d.teclas, codigo); };
    const auto eixo = [&](unsigned codigo) { return bit_ligado(d.absolutos, codigo); };
    const auto propriedade = [&](unsigned codigo) { return bit_ligado(d.propriedades, codigo); };

    const bool absolutos_xy = eixo(ABS_X) && eixo(ABS_Y);
    if (propriedade(INPUT_PROP_ACCELEROMETER) ||
        (!bit_ligado(d.eventos, EV_KEY) && absolutos_xy && eixo(ABS_Z)))
        return false;

    const bool caneta = tecla(BTN_STYLUS) || tecla(BTN_TOOL_PEN);
    const bool dedo_sem_caneta = tecla(BTN_TOOL_FINGER) && !tecla(BTN_TOOL_PEN);
    const bool botao_de_mouse = algum_ligado(d.teclas, BTN_MOUSE, BTN_JOYSTICK - 1);
    const bool relativos_xy = bit_ligado(d.eventos, EV_REL) && bit_ligado(d.relativos, REL_X) &&
                              bit_ligado(d.relativos, REL_Y);
    // A device that claims every absolute axis has the multitouch ones by accident.
    const bool multitoque = eixo(ABS_MT_POSITION_X) && eixo(ABS_MT_POSITION_Y) &&
                            !(eixo(ABS_MT_SLOT) && eixo(ABS_MT_SLOT - 1));
    const bool direto = propriedade(INPUT_PROP_DIRECT);
    const bool toque = tecla(BTN_TOUCH);
    const bool de_joystick = tem_botoes_ou_eixos_de_joystick(d);

    bool mesa = false;
    bool touchpad = false;
    bool mouse_absoluto = false;  // virtual-machine mice: absolute axes, buttons, no touch
    bool tela = false;
    bool joystick = false;
    if (absolutos_xy) {
        if (caneta)
            mesa = true;
        else if (dedo_sem_caneta && !direto)
            touchpad = true;
        else if (botao_de_mouse)
            mouse_absoluto = true;
        else if (toque || direto)
            tela = true;
        else
            joystick = de_joystick;
    } else {
        joystick = de_joystick;
    }
    if (multitoque) {
        if (caneta)
            mesa = true;
        else if (dedo_sem_caneta && !direto)
            touchpad = true;
        else if (toque || direto)
            tela = true;
    }
    // Buttons with no axes at all count as a mouse too.
    const bool mouse =
        !mesa && !touchpad && !joystick && botao_de_mouse && (relativos_xy || !absolutos_xy);
    return mouse || mouse_absoluto || touchpad || tela || propriedade(INPUT_PROP_POINTING_STICK);
}

}  // namespace veltrim
