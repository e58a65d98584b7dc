// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tarefas.h"

#include <algorithm>
#include <thread>

#include "cartoes/texto_de_cartao.h"
#include "health/disco.h"
#include "health/erros_hardware.h"
#include "platform/leitura_como_administrador.h"

namespace veltrim {

namespace {

DestinoDosTextos destino_de_uso(const DefinirTexto& definir) {
    auto para = [definir](Rotulo r) {
        return [definir, r](std::string t) { definir(r, std::move(t)); };
    };
    return {para(Rotulo::uso_da_cpu), para(Rotulo::uso_da_ram), para(Rotulo::uso_do_disco)};
}

// The check's end, on its card.
Conclusao concluir_verificacao(const Verificacao& v, const DefinirTexto& definir,
                               const DefinirEstado& concluir) {
    auto conclusao = conclusao_do_cartao(v);
    definir(v.rotulo, conclusao.veredito.texto);
    if (concluir) concluir(v.rotulo, conclusao.veredito.estado);
    return conclusao;
}

const Verificacao* verificacao_do_disco(const Servicos& servicos) {
    const auto& v = servicos.verificacoes;
    const auto achada = std::find_if(v.begin(), v.end(), [](const Verificacao& x) {
        return x.rotulo == Rotulo::saude_do_disco;
    });
    return achada == v.end() ? nullptr : &*achada;
}

}  // namespace

bool algum_sem_administrador(const std::vector<DiscoConsultado>& discos) {
    return std::any_of(discos.begin(), discos.end(),
                       [](const DiscoConsultado& d) { return d.sem_administrador; });
}

Releitura reler_como_administrador(const Servicos& servicos, const DefinirTexto& definir,
                                   const DefinirEstado& concluir) {
    const auto* disco = verificacao_do_disco(servicos);
    if (!disco || !servicos.ler_como_administrador) return {false, std::nullopt};
    const auto lido = servicos.ler_como_administrador();
    if (!lido) {
        std::string texto = "Não foi possível ler os discos como administrador: ";
        texto += lido.falha().descricao;
        texto += '.';
        return {true, std::move(texto)};
    }
    if (!lido.valor()) return {true, std::nullopt};
    const auto conclusao = concluir_verificacao(*disco, definir, concluir);
    return {algum_sem_administrador(conclusao.discos), std::nullopt};
}

Conclusao conclusao_do_cartao(const Verificacao& verificacao) {
    auto conclusao = verificacao.verificar();
    auto limpo = [](std::string& texto) { texto = texto_de_cartao(texto); };
    limpo(conclusao.veredito.texto);
    for (auto& d : conclusao.discos) {
        limpo(d.letra);
        limpo(d.dispositivo);
        if (d.tipo) limpo(*d.tipo);
        if (d.modelo) limpo(*d.modelo);
        if (d.relatorio.serie) limpo(*d.relatorio.serie);
    }
    return conclusao;
}

std::vector<Verificacao> verificacoes_do_sistema(const std::string& smartctl_path) {
    return {
        {Rotulo::saude_do_disco,
         [smartctl_path] {
             auto diagnostico = diagnostico_disco(smartctl_path, enumerar_discos_logicos);
             return Conclusao{veredito_do_disco(diagnostico), std::move(diagnostico.discos)};
         }},
        {Rotulo::saude_da_ram,
         [] { return verificar_erros_de_memoria(erro_de_hardware_registrado); }},
        {Rotulo::saude_da_cpu, [] { return verificar_erros_de_cpu(erro_de_hardware_registrado); }},
    };
}

Servicos servicos_do_sistema(Metricas& metricas, const std::string& smartctl_path,
                             const std::vector<RamSpeedEntry>& ram_speeds) {
    auto dormir = [](std::chrono::milliseconds t) { std::this_thread::sleep_for(t); };
    LerComoAdministrador ler;
    if (leitura_como_administrador_disponivel()) ler = ler_discos_como_administrador;
    return {&metricas, &ram_speeds, dormir, verificacoes_do_sistema(smartctl_path), std::move(ler)};
}

void iniciar_atualizacao(const Servicos& servicos, const DefinirTexto& definir,
                         const DefinirEstado& concluir, const OferecerLeitura& oferecer) {
    std::thread([servicos, destino = destino_de_uso(definir)] {
        loop_rapido(*servicos.metricas, *servicos.ram_speeds, destino, servicos.dormir);
    }).detach();
    const bool pode_oferecer = oferecer && servicos.ler_como_administrador;
    for (const auto& v : servicos.verificacoes) {
        std::thread([definir, concluir, oferecer, pode_oferecer, v] {
            const auto conclusao = concluir_verificacao(v, definir, concluir);
            if (pode_oferecer && v.rotulo == Rotulo::saude_do_disco &&
                algum_sem_administrador(conclusao.discos))
                oferecer();
        }).detach();
    }
}

}  // namespace veltrim
