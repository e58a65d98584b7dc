// SPDX-License-Identifier: GPL-3.0-or-later
// How the window asks for its fonts and widget style on this system.
#pragma once

#include <string>
#include <vector>

namespace veltrim {

struct Aparencia {
    // The colour emoji font that the emoji sequences of label texts are marked with, and that
    // buttons and table cells list right after their text family.
    std::string familia_de_emoji;
    // The card titles' family where the system has one for the semibold weight; empty where the
    // titles ask for the system's text family at that weight.
    std::string familia_dos_titulos;
    // Families that stand in, best first, for a family of the window's texts that the system
    // lacks, and that the characters missing from it are drawn with; empty where the system's
    // own font matching serves.
    std::vector<std::string> substitutas_do_texto;
    // The same for the emoji font.
    std::vector<std::string> substitutas_do_emoji;
    // The widget style; empty for the system's own.
    std::string estilo;
};

Aparencia aparencia_do_sistema();

}  // namespace veltrim
