// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/relatorio.h"

#include <future>
#include <map>
#include <span>
#include <thread>

#include "core/cartoes.h"
#include "platform/texto_de_cartao.h"

namespace veltrim {

namespace {

// A check on a detached thread: a check that never ends must not hold the report.
std::future<std::string> iniciar(const std::function<std::string()>& verificar) {
    std::packaged_task<std::string()> tarefa(verificar);
    auto texto = tarefa.get_future();
    std::thread(std::move(tarefa)).detach();
    return texto;
}

std::string ate_o_prazo(std::future<std::string>& texto,
                        std::chrono::steady_clock::time_point prazo) {
    if (texto.wait_until(prazo) != std::future_status::ready) return {};
    return texto.get();
}

}  // namespace

std::vector<CartaoPreenchido> diagnosticar(const Servicos& servicos,
                                           const FontesDePerifericos& perifericos,
                                           std::chrono::milliseconds intervalo,
                                           std::chrono::milliseconds espera) {
    const auto prazo = std::chrono::steady_clock::now() + espera;
    std::vector<std::pair<Rotulo, std::future<std::string>>> verificacoes;
    for (const auto& v : servicos.verificacoes)
        verificacoes.emplace_back(v.rotulo, iniciar(v.verificar));
    // The peripheral queries run while the checks do; the processor interval starts after them.
    // One line per label on the page.
    std::string linhas;
    for (const auto& l : linhas_de_conectividade(perifericos)) {
        if (!linhas.empty()) linhas += '\n';
        linhas += l;
    }
    servicos.metricas->carga_do_processador();
    servicos.dormir(intervalo);
    // A failed sample leaves the usage cards as empty as the window's would be.
    std::map<Rotulo, std::string> textos;
    if (auto uso = amostrar_uso(*servicos.metricas, *servicos.ram_speeds)) {
        textos[Rotulo::label_cpu] = std::move(uso.valor().cpu);
        textos[Rotulo::label_ram] = std::move(uso.valor().ram);
        textos[Rotulo::label_disco] = std::move(uso.valor().disco);
    }
    for (auto& [rotulo, texto] : verificacoes) textos[rotulo] = ate_o_prazo(texto, prazo);

    std::vector<CartaoPreenchido> cartoes;
    for (const auto& grupo :
         {std::span<const Cartao>(CARTOES_DE_USO), std::span<const Cartao>(CARTOES_DE_SAUDE)}) {
        for (const auto& c : grupo)
            cartoes.push_back({std::string(c.titulo), texto_de_cartao(textos[c.rotulo])});
    }
    // Each row is already fit for a card: linhas_de_conectividade makes it so.
    cartoes.push_back({TITULO_CONECTIVIDADE, linhas});
    return cartoes;
}

std::string formatar_relatorio(const std::vector<CartaoPreenchido>& cartoes) {
    std::string saida;
    for (const auto& c : cartoes) {
        if (!saida.empty()) saida += '\n';
        saida += c.titulo + '\n' + c.texto;
        if (c.texto.empty() || c.texto.back() != '\n') saida += '\n';
    }
    return saida;
}

}  // namespace veltrim
