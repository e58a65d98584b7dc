// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tarefas.h"

#include <thread>

namespace veltrim {

namespace {

DestinoDosTextos destino_de_uso(const DefinirTexto& definir) {
    auto para = [definir](Rotulo r) {
        return [definir, r](std::string t) { definir(r, std::move(t)); };
    };
    return {para(Rotulo::label_cpu), para(Rotulo::label_ram), para(Rotulo::label_disco)};
}

}  // namespace

void iniciar_atualizacao(const Servicos& servicos, const DefinirTexto& definir) {
    std::thread([servicos, destino = destino_de_uso(definir)] {
        loop_rapido(*servicos.metricas, *servicos.ram_speeds, destino, servicos.dormir);
    }).detach();
}

}  // namespace veltrim
