// SPDX-License-Identifier: GPL-3.0-or-later
// The background jobs that the finished main page starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cartoes/cartoes.h"
#include "cartoes/veredito.h"
#include "health/disco_consultado.h"
#include "monitor/uso.h"
#include "platform/result.h"

namespace veltrim {

// Asks for a card's status text to be set; the window routes it to its UI thread.
using DefinirTexto = std::function<void(Rotulo, std::string)>;

// Hears a check's conclusion once it has ended; the window colours the card by it.
using DefinirEstado = std::function<void(Rotulo, Estado)>;

// What a health check concluded: its card's text and state and, from the disk check, the reading
// of each disk that the report's JSON lists.
struct Conclusao {
    Conclusao(Veredito v, std::vector<DiscoConsultado> d = {})
        : veredito(std::move(v)), discos(std::move(d)) {}
    Veredito veredito;
    std::vector<DiscoConsultado> discos;
};

// A one-time health check and the card its answer goes to.
struct Verificacao {
    Rotulo rotulo;
    std::function<Conclusao()> verificar;
};

// The check run, and its answer as the card shows it, in the window as in the report: the text,
// and the disks' texts, made fit for a card by texto_de_cartao.
Conclusao conclusao_do_cartao(const Verificacao& verificacao);

// Reads the disks once with the administrator's rights, for the disk check run next
// (platform/leitura_como_administrador.h): false when the user declined.
using LerComoAdministrador = std::function<Result<bool>()>;

// What the jobs read; it must outlive them, which means the whole process.
struct Servicos {
    Metricas* metricas;
    const std::vector<RamSpeedEntry>* ram_speeds;
    Dormir dormir;
    std::vector<Verificacao> verificacoes;  // in the order they start
    // Empty where it cannot be offered.
    LerComoAdministrador ler_como_administrador{};
};

// Hears, once the disk check has ended, that some disk was read without the rights it needs and
// that the disks can be read as administrator.
using OferecerLeitura = std::function<void()>;

inline constexpr std::string_view TEXTO_DO_BOTAO_DE_ADMINISTRADOR =
    "🔒 Ler os discos como administrador";

// Whether any of these disks was read without the administrator's rights it needs.
bool algum_sem_administrador(const std::vector<DiscoConsultado>& discos);

// What a request to read the disks as administrator came to: whether it is still to be offered
// (declined, failed, or some disk still without the rights), and the text to show for a failure.
struct Releitura {
    bool ainda_oferecida;
    std::optional<std::string> falha;
};

// On a background thread: reads the disks as administrator, then runs the disk check again, whose
// card gets its new text from `definir` and state from `concluir`.
Releitura reler_como_administrador(const Servicos& servicos, const DefinirTexto& definir,
                                   const DefinirEstado& concluir);

// The real health checks, in page order: the disk check runs the SMART tool at `smartctl_path`.
std::vector<Verificacao> verificacoes_do_sistema(const std::string& smartctl_path);

// The real checks (verificacoes_do_sistema): the disk check runs the SMART tool at `smartctl_path`,
// and the usage loop lists the modules of `ram_speeds`, which must outlive the jobs.
Servicos servicos_do_sistema(Metricas& metricas, const std::string& smartctl_path,
                             const std::vector<RamSpeedEntry>& ram_speeds);

// Starts each job on its own detached thread, in this order: the usage loop, then each check. A
// check that ends gives its card's text to `definir`, then its state to `concluir`; the disk
// check then calls `oferecer` when a disk lacked the rights and they can be asked for.
void iniciar_atualizacao(const Servicos& servicos, const DefinirTexto& definir,
                         const DefinirEstado& concluir = {}, const OferecerLeitura& oferecer = {});

}  // namespace veltrim
