// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/erros_hardware.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/arquivos.h"
#include "platform/linux/erros_hardware_linux.h"
#include "platform/processos.h"
#include "tests/pasta_temporaria.h"

namespace veltrim {
namespace {

const std::string FIXTURES = VELTRIM_FIXTURES;
const std::string CPU_ACHADO = "⚠️ Erros críticos de CPU detectados pelo WHEA!";
const std::string CPU_LIMPO = "Processador saudável (sem erros críticos registrados) ✅";
const std::string RAM_ACHADO = "⚠️ Erros críticos de RAM detectados pelo WHEA!";
const std::string RAM_LIMPO = "RAM saudável (sem erros críticos registrados) ✅";

// Both cards, as the window shows them, for a log read from these sources.
std::pair<std::string, std::string> cartoes(const linux_os::FontesDoRegistro& fontes) {
    auto consultar = [fontes](ErroDeHardware tipo) {
        return linux_os::erro_registrado(tipo, fontes);
    };
    return {verificar_erros_de_cpu(consultar).texto, verificar_erros_de_memoria(consultar).texto};
}

linux_os::FontesDoRegistro so_kmsg(const std::string& arquivo) {
    // A journal that cannot be opened shows no kernel messages, as for a user outside its groups.
    return {{"/nao/existe.journal"}, FIXTURES + "/kmsg/" + arquivo};
}

TEST(ErrosDeHardwareNoKmsg, CadaCartaoConformeOsRegistros) {
    const std::tuple<const char*, std::string, std::string> casos[] = {
        {"vazio.kmsg", CPU_LIMPO, RAM_LIMPO},
        // corrected errors (an AMD one at the emergency level), near misses and a program's line
        {"limpo.kmsg", CPU_LIMPO, RAM_LIMPO},
        {"erro_de_cpu.kmsg", CPU_ACHADO, RAM_LIMPO},
        {"erro_de_memoria.kmsg", CPU_ACHADO, RAM_ACHADO},
        // logged as a warning, as EDAC logs every uncorrected error
        {"edac_ue.kmsg", CPU_ACHADO, RAM_ACHADO},
        // programs named and run as the lines of error reports, crashing
        {"nomes_de_erro.kmsg", CPU_LIMPO, RAM_LIMPO},
    };
    for (const auto& [arquivo, cpu, ram] : casos) {
        EXPECT_EQ(cartoes(so_kmsg(arquivo)), std::pair(cpu, ram)) << arquivo;
    }
}

TEST(ErrosDeHardwareNoKmsg, OTextoDevolvidoEhAPrimeiraLinhaDoRelato) {
    auto r = linux_os::erros_no_kmsg(FIXTURES + "/kmsg/erro_de_memoria.kmsg");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.valor().memoria,
              "{2}[Hardware Error]: Hardware error from APEI Generic Hardware Error Source: 1");
}

TEST(ErrosDeHardwareNoKmsg, UmaPassadaAchaCadaTipoNoSeuRelato) {
    // A processor-only report first, then a memory one: the pass goes on past the first.
    const auto cpu = linux_os::erros_no_kmsg(FIXTURES + "/kmsg/erro_de_cpu.kmsg");
    const auto ram = linux_os::erros_no_kmsg(FIXTURES + "/kmsg/erro_de_memoria.kmsg");
    ASSERT_TRUE(cpu && ram && cpu.valor().processador && !cpu.valor().memoria);
    PastaTemporaria pasta;
    const auto juntos = (pasta.caminho() / "juntos.kmsg").string();
    std::ofstream(juntos) << ler_arquivo(FIXTURES + "/kmsg/erro_de_cpu.kmsg").conteudo
                          << ler_arquivo(FIXTURES + "/kmsg/erro_de_memoria.kmsg").conteudo;
    const auto leitura = linux_os::ler_registro({{"/nao/existe.journal"}, juntos});
    EXPECT_TRUE(leitura.processador.valor());
    EXPECT_TRUE(leitura.memoria.valor());
}

TEST(ErrosDeHardwareNoKmsg, RelatoQueAtravessaUmaLeituraEDepoisDeUmPontoEVirgulaDoTexto) {
    // Records are read in blocks: a report whose lines straddle one block's end is read whole. A
    // message's own ';' starts no record, whatever follows it.
    const std::string relato = ler_arquivo(FIXTURES + "/kmsg/erro_de_memoria.kmsg").conteudo;
    std::string citado;
    for (const char* separador : {"; ", ";"}) {
        citado += std::string("6,9,9,-;app: got x") + separador +
                  "EDAC MC0: 1 UE on DIMM0 (channel:0 slot:0 page:0x1 offset:0x0 grain:8)\n";
    }
    std::string enchimento;
    for (int i = 0; enchimento.size() < 150 * 1024; ++i)
        enchimento += "6," + std::to_string(i) + ",0,-;usb 3-2: new high-speed USB device\n";
    PastaTemporaria pasta;
    for (std::size_t corte = 0; corte < relato.size(); corte += 997) {
        const auto arquivo = (pasta.caminho() / "registros.kmsg").string();
        // The report's lines from `corte` on start past the first 128 KiB.
        std::ofstream(arquivo) << enchimento.substr(0, 128 * 1024 - corte) << '\n'
                               << relato << citado;
        EXPECT_EQ(cartoes(linux_os::FontesDoRegistro{{"/nao/existe.journal"}, arquivo}),
                  std::pair(CPU_ACHADO, RAM_ACHADO))
            << corte;
    }
    const auto so_citado = (pasta.caminho() / "citado.kmsg").string();
    std::ofstream(so_citado) << enchimento << citado;
    EXPECT_EQ(cartoes(linux_os::FontesDoRegistro{{"/nao/existe.journal"}, so_citado}),
              std::pair(CPU_LIMPO, RAM_LIMPO));
}

TEST(ErrosDeHardware, SemFonteLegivelNaoHaFalsoLimpo) {
    const auto [cpu, ram] = cartoes(so_kmsg("nao_existe.kmsg"));
    const std::string motivo =
        "sem acesso ao registro do sistema: o journal não mostra mensagens do kernel a este "
        "usuário e " +
        FIXTURES + "/kmsg/nao_existe.kmsg: o arquivo não existe (No such file or directory)";
    EXPECT_EQ(cpu, "Erro ao checar eventos da CPU: " + motivo);
    EXPECT_EQ(ram, "Erro ao checar eventos da RAM: " + motivo);
}

TEST(ErrosDeHardware, EstadoDecididoPelaResposta) {
    const std::pair<Result<bool>, Estado> casos[] = {
        {true, Estado::alerta},
        {false, Estado::ok},
        {Failure{"sem acesso"}, Estado::indeterminado},
    };
    for (const auto& [resposta, estado] : casos) {
        auto consultar = [&resposta](ErroDeHardware) { return resposta; };
        EXPECT_EQ(verificar_erros_de_cpu(consultar).estado, estado) << nome_do_estado(estado);
        EXPECT_EQ(verificar_erros_de_memoria(consultar).estado, estado) << nome_do_estado(estado);
    }
}

// Journal files made from export-format fixtures by systemd-journal-remote, as the system
// journal would hold them.
class JournalDeTeste {
  public:
    explicit JournalDeTeste(const std::string& exportacao) {
        auto r = executar_processo("/lib/systemd/systemd-journal-remote",
                                   {"--output=" + arquivo(), exportacao});
        EXPECT_TRUE(r && terminou_bem(r.valor())) << exportacao;
    }
    std::string arquivo() const { return (pasta_.caminho() / "teste.journal").string(); }

  private:
    PastaTemporaria pasta_;
};

TEST(ErrosDeHardwareNoJournal, MensagensDoKernelDecidemSemOlharOKmsg) {
    JournalDeTeste limpo(FIXTURES + "/journal/limpo.export"),
        com_erro(FIXTURES + "/journal/erro_de_memoria.export");
    // The kmsg fixture holds an error: it must not be read while the journal has kernel messages.
    EXPECT_EQ(cartoes({{limpo.arquivo()}, FIXTURES + "/kmsg/erro_de_memoria.kmsg"}),
              std::pair(CPU_LIMPO, RAM_LIMPO));
    EXPECT_EQ(cartoes({{com_erro.arquivo()}, FIXTURES + "/kmsg/vazio.kmsg"}),
              std::pair(CPU_ACHADO, RAM_ACHADO));
    // BERT replays the previous boot's fatal error at info level.
    EXPECT_EQ(linux_os::erros_no_journal({com_erro.arquivo()})->memoria,
              "[Hardware Error]: event severity: fatal");
}

TEST(ErrosDeHardwareNoJournal, JournalSemMensagensDoKernelPassaAoKmsg) {
    // Its only entry is a program's message that would pass the filter.
    JournalDeTeste sem_kernel(FIXTURES + "/journal/sem_kernel.export");
    EXPECT_FALSE(linux_os::erros_no_journal({sem_kernel.arquivo()}));
    EXPECT_EQ(cartoes({{sem_kernel.arquivo()}, FIXTURES + "/kmsg/erro_de_cpu.kmsg"}),
              std::pair(CPU_ACHADO, RAM_LIMPO));
}

// A journal of kernel entries, one per message, the i-th logged at `tempo(i)` microseconds after
// a fixed moment.
class JournalDeMensagens {
  public:
    JournalDeMensagens(const std::vector<std::string>& mensagens, long (*tempo)(long)) {
        const auto exportacao = (pasta_.caminho() / "mensagens.export").string();
        {
            std::ofstream f(exportacao);
            for (long i = 0; i < std::ssize(mensagens); ++i) {
                f << "__REALTIME_TIMESTAMP=" << 1766268000000000L + tempo(i)
                  << "\n__MONOTONIC_TIMESTAMP=" << 5000000L + i
                  << "\n_BOOT_ID=6f3c2a8e9b1d4f0a8c7e5d3b2a1f0e9d\n_TRANSPORT=kernel"
                  << "\nPRIORITY=6\nMESSAGE=" << mensagens[static_cast<std::size_t>(i)] << "\n\n";
            }
        }
        journal_.emplace(exportacao);
    }
    std::vector<std::string> arquivos() const { return {journal_->arquivo()}; }

  private:
    PastaTemporaria pasta_;
    std::optional<JournalDeTeste> journal_;
};

long em_ordem(long i) { return i; }

const std::string PRIMEIRA_DO_RELATO =
    "{1}[Hardware Error]: Hardware error from APEI Generic Hardware Error Source: 0";

// `antes` ordinary messages, then a GHES memory report (it counts for memory only from its fourth
// line), then `depois` more.
std::vector<std::string> com_relato(std::size_t antes, std::size_t depois) {
    std::vector<std::string> mensagens;
    const auto comuns = [&mensagens](std::size_t quantas) {
        for (std::size_t n = 0; n < quantas; ++n)
            mensagens.push_back("usb 3-2: new high-speed USB device number " + std::to_string(n));
    };
    comuns(antes);
    mensagens.insert(mensagens.end(),
                     {PRIMEIRA_DO_RELATO, "{1}[Hardware Error]: event severity: fatal",
                      "{1}[Hardware Error]:  Error 0, type: fatal",
                      "{1}[Hardware Error]:   section_type: memory error"});
    comuns(depois);
    return mensagens;
}

TEST(ErrosDeHardwareNoJournal, RelatoNaFronteiraEntreAberturasDoJournal) {
    // The report's first line is the last entry of one opening, its severity the first of the
    // next: an entry lost at the reopening would leave the report uncounted.
    JournalDeMensagens journal(com_relato(linux_os::ENTRADAS_POR_ABERTURA - 1, 1), em_ordem);
    const auto achados = linux_os::erros_no_journal(journal.arquivos(), 1);
    ASSERT_TRUE(achados);
    EXPECT_EQ(achados->processador, PRIMEIRA_DO_RELATO);
    EXPECT_EQ(achados->memoria, PRIMEIRA_DO_RELATO);
}

TEST(ErrosDeHardwareNoJournal, RelatoCortadoEntrePartesDaLeituraEhLidoInteiro) {
    // Two parts split at half the time, at entry 499: the report starts at 495 to 499, so the
    // second part starts after its last line, then at each of its lines. The part it starts in
    // reads on past its end; the other never counts the tail it sees without the first line.
    for (std::size_t antes = 495; antes <= 499; ++antes) {
        JournalDeMensagens journal(com_relato(antes, 1000 - antes - 4), em_ordem);
        const auto achados = linux_os::erros_no_journal(journal.arquivos(), 2);
        ASSERT_TRUE(achados) << antes;
        EXPECT_EQ(achados->processador, PRIMEIRA_DO_RELATO) << antes;
        EXPECT_EQ(achados->memoria, PRIMEIRA_DO_RELATO) << antes;
    }
}

TEST(ErrosDeHardwareNoJournal, RelogioQueVoltouNaoEscondeNenhumaEntrada) {
    // The clock was set back halfway (or jumps about): parts found by time start out of order,
    // and a report anywhere is still found as in one reading.
    const std::pair<const char*, long (*)(long)> relogios[] = {
        {"voltou", [](long i) { return i < 500 ? 2 * i : 2 * (i - 500) + 1; }},
        {"aos saltos", [](long i) { return (i * 7919) % 1000; }},
    };
    for (const auto& [nome, tempo] : relogios) {
        for (const std::size_t antes : {0, 120, 480, 498, 620, 996}) {
            JournalDeMensagens journal(com_relato(antes, 1000 - antes - 4), tempo);
            for (const std::size_t partes : {2, 3, 4}) {
                const auto achados = linux_os::erros_no_journal(journal.arquivos(), partes);
                ASSERT_TRUE(achados) << nome << ' ' << antes << ' ' << partes;
                EXPECT_EQ(achados->memoria, PRIMEIRA_DO_RELATO)
                    << nome << ' ' << antes << ' ' << partes;
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
