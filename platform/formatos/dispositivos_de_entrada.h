// SPDX-License-Identifier: GPL-3.0-or-later
// The input devices the kernel lists in /proc/bus/input/devices, and which of them are keyboards
// and which pointing devices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrim {

// One "B:" line's capability bits, least significant word first: word k holds bits 64k to
// 64k+63. The kernel prints a `long` per word, 64 bits on x86-64.
using MapaDeBits = std::vector<std::uint64_t>;

bool bit_ligado(const MapaDeBits& mapa, unsigned bit);

// A bitmap the kernel did not print has no bits.
struct DispositivoDeEntrada {
    std::string nome;         // empty when the block has no name
    MapaDeBits propriedades;  // PROP
    MapaDeBits eventos;       // EV
    MapaDeBits teclas;        // KEY
    MapaDeBits relativos;     // REL
    MapaDeBits absolutos;     // ABS
};

// Every block of `texto` (blocks are separated by blank lines), in order. Lines that do not
// parse are skipped, and a bitmap with a word that is not hex of at most 64 bits is left empty.
std::vector<DispositivoDeEntrada> ler_dispositivos_de_entrada(std::string_view texto);

// Reports key events and has all of KEY_ESC to KEY_S (codes 1 to 31): the ordinary keys, which
// power buttons, media and brightness keys, lids and audio jacks lack.
bool eh_teclado(const DispositivoDeEntrada& dispositivo);

// What udev's input_id marks as mouse (absolute pointers with a mouse button included), touchpad,
// pointing stick or touchscreen; tablets, joysticks and accelerometers are not pointers.
bool eh_apontador(const DispositivoDeEntrada& dispositivo);

}  // namespace veltrim
