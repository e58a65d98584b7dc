// SPDX-License-Identifier: GPL-3.0-or-later
// The background jobs that the finished main page starts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/cartoes.h"
#include "monitor/uso.h"

namespace veltrim {

// Asks for a card's status text to be set; the window routes it to its UI thread.
using DefinirTexto = std::function<void(Rotulo, std::string)>;

// What the jobs read; it must outlive them, which means the whole process.
struct Servicos {
    Metricas* metricas;
    const std::vector<RamSpeedEntry>* ram_speeds;
    Dormir dormir;
    std::function<std::string()> saude_do_disco;
    std::function<std::string()> saude_da_ram;
    std::function<std::string()> saude_da_cpu;
};

// The real checks, run on the program-wide values of the start-up.
Servicos servicos_do_sistema(Metricas& metricas);

// Starts each job on its own detached thread, in this order: the usage loop, then the disk,
// memory and processor checks.
void iniciar_atualizacao(const Servicos& servicos, const DefinirTexto& definir);

}  // namespace veltrim
