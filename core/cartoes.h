// SPDX-License-Identifier: GPL-3.0-or-later
// The status cards of the main page, in page order, shared by the window and the report.
#pragma once

#include <array>
#include <string_view>

namespace veltrim {

enum class Rotulo {
    label_cpu,
    label_ram,
    label_disco,
    label_disco_health,
    label_ram_health,
    label_cpu_health
};

constexpr const char* nome_do_rotulo(Rotulo r) {
    switch (r) {
        case Rotulo::label_cpu:
            return "label_cpu";
        case Rotulo::label_ram:
            return "label_ram";
        case Rotulo::label_disco:
            return "label_disco";
        case Rotulo::label_disco_health:
            return "label_disco_health";
        case Rotulo::label_ram_health:
            return "label_ram_health";
        case Rotulo::label_cpu_health:
            return "label_cpu_health";
    }
    return "";
}

struct Cartao {
    Rotulo rotulo;
    std::string_view titulo;
    std::string_view estilo;
};

inline constexpr std::array<Cartao, 3> CARTOES_DE_USO{{
    {Rotulo::label_cpu, "CPU", "info-card"},
    {Rotulo::label_ram, "RAM", "info-card"},
    {Rotulo::label_disco, "Disco", "info-card"},
}};

inline constexpr std::array<Cartao, 3> CARTOES_DE_SAUDE{{
    {Rotulo::label_disco_health, "Saúde do Disco", "success-card"},
    {Rotulo::label_ram_health, "Saúde da RAM", "success-card"},
    {Rotulo::label_cpu_health, "Saúde da CPU", "success-card"},
}};

}  // namespace veltrim
