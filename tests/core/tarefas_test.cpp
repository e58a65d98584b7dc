// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tarefas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace veltrim {
namespace {

// Every answer differs from the previous one, so each pass of the loop writes new texts.
class MetricasContadas final : public Metricas {
  public:
    Result<double> carga_do_processador() override { return static_cast<double>(++passes_); }
    Result<UsoDeEspaco> memoria() override { return UsoDeEspaco{1.0, 1, 2}; }
    Result<UsoDeEspaco> disco(const std::string&) override { return UsoDeEspaco{2.0, 3, 4}; }

  private:
    std::atomic<int> passes_{0};
};

struct Recebidos {
    std::mutex trava;
    std::condition_variable mudou;
    std::vector<std::pair<Rotulo, std::string>> textos;
};

TEST(IniciarAtualizacao, OLoopDeUsoEscreveOsTresCartoesACadaPassagemECadaVerificacaoUmaVez) {
    // The jobs are detached and never end, so what they use is never destroyed, not even by the
    // static destructors at exit.
    static auto& metricas = *new MetricasContadas;
    static const auto& speeds = *new std::vector<RamSpeedEntry>{{"BANK 0", 3200}};
    static auto& recebidos = *new Recebidos;
    static std::atomic<int> sonos{0};
    // Two quick passes, then the loop goes quiet for the rest of the run.
    Servicos servicos{&metricas,
                      &speeds,
                      [](auto) {
                          std::this_thread::sleep_for(++sonos < 2 ? std::chrono::milliseconds(1)
                                                                  : std::chrono::hours(1));
                      },
                      {{Rotulo::saude_do_disco,
                        [] {
                            return Veredito{"Disco 1 (X - /dev/sda): OK ✅", Estado::ok};
                        }},
                       {Rotulo::saude_da_ram,
                        [] {
                            return Veredito{"RAM ok", Estado::ok};
                        }},
                       {Rotulo::saude_da_cpu, [] {
                            return Veredito{"CPU ok", Estado::ok};
                        }}}};
    iniciar_atualizacao(servicos, [](Rotulo r, std::string t) {
        std::lock_guard trava(recebidos.trava);
        recebidos.textos.emplace_back(r, std::move(t));
        recebidos.mudou.notify_all();
    });

    // The usage loop writes its three cards in order at every pass; each check writes its card
    // once, at whatever moment it ends.
    std::unique_lock trava(recebidos.trava);
    ASSERT_TRUE(recebidos.mudou.wait_for(trava, std::chrono::seconds(10),
                                         [] { return recebidos.textos.size() >= 9; }));
    std::vector<std::pair<Rotulo, std::string>> uso;
    std::map<Rotulo, std::string> saude;
    for (const auto& t : recebidos.textos) {
        const bool de_uso = t.first == Rotulo::uso_da_cpu || t.first == Rotulo::uso_da_ram ||
                            t.first == Rotulo::uso_do_disco;
        if (de_uso) {
            uso.push_back(t);
        } else {
            EXPECT_TRUE(saude.insert(t).second) << "a check wrote its card twice";
        }
    }
    const std::string ram = "Uso da RAM: 1.0% (0GB / 0GB)\nVelocidades:\n - BANK 0: 3200 MHz\n";
    EXPECT_EQ(uso, (std::vector<std::pair<Rotulo, std::string>>{
                       {Rotulo::uso_da_cpu, "Uso da CPU: 1.0%"},
                       {Rotulo::uso_da_ram, ram},
                       {Rotulo::uso_do_disco, "Uso do Disco: 2.0% (0GB / 0GB)"},
                       {Rotulo::uso_da_cpu, "Uso da CPU: 2.0%"},
                       {Rotulo::uso_da_ram, ram},
                       {Rotulo::uso_do_disco, "Uso do Disco: 2.0% (0GB / 0GB)"},
                   }));
    EXPECT_EQ(saude, (std::map<Rotulo, std::string>{
                         {Rotulo::saude_do_disco, "Disco 1 (X - /dev/sda): OK ✅"},
                         {Rotulo::saude_da_ram, "RAM ok"},
                         {Rotulo::saude_da_cpu, "CPU ok"}}));
}

// Where a check's answer becomes its card's, for the window and the report alike: the text made fit
// for a card, the conclusion kept.
TEST(ConclusaoDoCartao, OTextoDaVerificacaoSaiLimpoEOEstadoFica) {
    const Verificacao v{Rotulo::saude_do_disco, [] {
                            DiscoConsultado d;
                            d.dispositivo = "/dev/sda";
                            d.modelo = "X\x1b[2J\x07";
                            d.relatorio.serie = "S\x07N";
                            return Conclusao{
                                Veredito{"Disco 1 (X\x1b[2J\x07 - /dev/sda): \xff", Estado::alerta},
                                {d}};
                        }};
    const auto conclusao = conclusao_do_cartao(v);
    EXPECT_EQ(conclusao.veredito.texto, "Disco 1 (X[2J - /dev/sda): \xEF\xBF\xBD");
    EXPECT_EQ(conclusao.veredito.estado, Estado::alerta);
    // The disks' texts, which the report's JSON lists, come out as clean.
    ASSERT_EQ(conclusao.discos.size(), 1u);
    EXPECT_EQ(conclusao.discos[0].modelo, "X[2J");
    EXPECT_EQ(conclusao.discos[0].relatorio.serie, "SN");
}

// The jobs start the checks in the table's order, and each writes the card it names: one check per
// health card, in the page's order.
TEST(ServicosDoSistema, UmaVerificacaoPorCartaoDeSaudeNaOrdemDaPagina) {
    MetricasContadas metricas;
    const std::vector<RamSpeedEntry> speeds;
    const auto servicos = servicos_do_sistema(metricas, "/usr/sbin/smartctl", speeds);
    std::vector<Rotulo> da_tabela, da_pagina;
    for (const auto& v : servicos.verificacoes) da_tabela.push_back(v.rotulo);
    for (const auto& c : CARTOES_DE_SAUDE) da_pagina.push_back(c.rotulo);
    EXPECT_EQ(da_tabela, da_pagina);
    EXPECT_EQ(servicos.ram_speeds, &speeds);
    // Linux asks polkit at every check: there is nothing to offer.
    EXPECT_FALSE(servicos.ler_como_administrador);
}

DiscoConsultado disco_lido(bool sem_administrador) {
    DiscoConsultado d;
    d.dispositivo = "/dev/sda";
    d.lido = true;
    d.sem_administrador = sem_administrador;
    return d;
}

// A disk check whose disk lacks the rights until the disks have been read as administrator.
struct ChecagemDeDisco {
    std::atomic<bool> lido_como_administrador{false};
    std::atomic<int> vezes{0};
    Verificacao verificacao() {
        return {Rotulo::saude_do_disco, [this] {
                    ++vezes;
                    const bool sem = !lido_como_administrador;
                    return Conclusao{Veredito{sem ? "sem direitos" : "lido", Estado::ok},
                                     {disco_lido(sem)}};
                }};
    }
};

Servicos servicos_do_disco(ChecagemDeDisco& checagem, LerComoAdministrador ler) {
    return {nullptr, nullptr, {}, {checagem.verificacao()}, std::move(ler)};
}

// Pressing the button: the card is checked again only after a read that happened, and the button
// stays for as long as some disk still lacks the rights.
TEST(RelerComoAdministrador, SoUmaLeituraFeitaRefazOCartao) {
    struct Caso {
        const char* nome;
        Result<bool> resposta;
        bool ainda_sem_direitos;
        Releitura esperada;
        int verificacoes;
        std::vector<std::string> textos;
    };
    const std::vector<Caso> casos = {
        {"lida", true, false, {false, std::nullopt}, 1, {"lido"}},
        {"lida, mas um disco ainda sem direitos",
         true,
         true,
         {true, std::nullopt},
         1,
         {"sem direitos"}},
        {"recusada na janela do Windows", false, false, {true, std::nullopt}, 0, {}},
        {"falhou",
         Failure{"o leitor recusou o pedido"},
         false,
         {true, "Não foi possível ler os discos como administrador: o leitor recusou o pedido."},
         0,
         {}},
    };
    for (const auto& caso : casos) {
        ChecagemDeDisco checagem;
        const auto servicos = servicos_do_disco(checagem, [&] {
            if (caso.resposta.ok() && caso.resposta.valor())
                checagem.lido_como_administrador = !caso.ainda_sem_direitos;
            return caso.resposta;
        });
        std::vector<std::string> textos;
        std::vector<Estado> estados;
        const auto r = reler_como_administrador(
            servicos, [&](Rotulo, std::string t) { textos.push_back(std::move(t)); },
            [&](Rotulo, Estado e) { estados.push_back(e); });
        EXPECT_EQ(r.ainda_oferecida, caso.esperada.ainda_oferecida) << caso.nome;
        EXPECT_EQ(r.falha, caso.esperada.falha) << caso.nome;
        EXPECT_EQ(checagem.vezes, caso.verificacoes) << caso.nome;
        EXPECT_EQ(textos, caso.textos) << caso.nome;
        EXPECT_EQ(estados.size(), textos.size()) << caso.nome;
    }
}

// The offer follows the disk check's end, and only where the disks can be read as administrator
// and one of them needs it.
TEST(IniciarAtualizacao, OfereceALeituraComoAdministradorSoQuandoUmDiscoPrecisa) {
    struct Caso {
        bool sem_administrador;
        bool pode_ler;
        bool oferecida;
    };
    const std::vector<Caso> casos{{true, true, true}, {false, true, false}, {true, false, false}};
    // Detached jobs: what they use outlives them, so it lives for the whole process.
    static auto& metricas = *new MetricasContadas;
    static const auto& speeds = *new std::vector<RamSpeedEntry>{};
    static std::atomic<int> feitos_de[3];
    static std::atomic<bool> oferecida_de[3];
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const auto& caso = casos[i];
        auto* feitos = &feitos_de[i];
        auto* oferecida = &oferecida_de[i];
        const bool sem = caso.sem_administrador;
        Servicos servicos{&metricas,
                          &speeds,
                          [](auto) { std::this_thread::sleep_for(std::chrono::hours(1)); },
                          {{Rotulo::saude_do_disco, [sem] {
                                return Conclusao{Veredito{"x", Estado::ok}, {disco_lido(sem)}};
                            }}}};
        if (caso.pode_ler) servicos.ler_como_administrador = [] { return Result<bool>(true); };
        iniciar_atualizacao(
            servicos,
            [feitos](Rotulo r, std::string) {
                if (r == Rotulo::saude_do_disco) ++*feitos;
            },
            [feitos](Rotulo, Estado) { ++*feitos; }, [oferecida] { *oferecida = true; });
        const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (*feitos < 2 && std::chrono::steady_clock::now() < fim)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The offer comes right after the state, on the same thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(*oferecida, caso.oferecida) << caso.sem_administrador << " " << caso.pode_ler;
    }
}

}  // namespace
}  // namespace veltrim
