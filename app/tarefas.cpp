// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tarefas.h"

#include <thread>

#include "app/globais.h"
#include "health/disco.h"
#include "health/erros_hardware.h"

namespace veltrim {

namespace {

DestinoDosTextos destino_de_uso(const DefinirTexto& definir) {
    auto para = [definir](Rotulo r) {
        return [definir, r](std::string t) { definir(r, std::move(t)); };
    };
    return {para(Rotulo::label_cpu), para(Rotulo::label_ram), para(Rotulo::label_disco)};
}

}  // namespace

Servicos servicos_do_sistema(Metricas& metricas) {
    auto dormir = [](std::chrono::milliseconds t) { std::this_thread::sleep_for(t); };
    auto disco = [] { return diagnostico_disco(SMARTCTL_PATH, enumerar_discos_logicos); };
    auto ram = [] { return verificar_erros_de_memoria(primeiro_erro_de_hardware); };
    auto cpu = [] { return verificar_erros_de_cpu(primeiro_erro_de_hardware); };
    return {&metricas, &RAM_SPEEDS, dormir, disco, ram, cpu};
}

void iniciar_atualizacao(const Servicos& servicos, const DefinirTexto& definir) {
    std::thread([servicos, destino = destino_de_uso(definir)] {
        loop_rapido(*servicos.metricas, *servicos.ram_speeds, destino, servicos.dormir);
    }).detach();
    const std::pair<Rotulo, std::function<std::string()>> verificacoes[] = {
        {Rotulo::label_disco_health, servicos.saude_do_disco},
        {Rotulo::label_ram_health, servicos.saude_da_ram},
        {Rotulo::label_cpu_health, servicos.saude_da_cpu},
    };
    for (const auto& v : verificacoes) {
        std::thread([definir, rotulo = v.first, verificar = v.second] {
            definir(rotulo, verificar());
        }).detach();
    }
}

}  // namespace veltrim
