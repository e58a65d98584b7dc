// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/registros_do_kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrim {
namespace {

// Records in the kernel's own wording: real lines where the case names their source, else built
// from the printing code the case names (README of tests/fixtures, section kmsg/).
struct CasoDeRelato {
    const char* nome;
    std::vector<const char*> registros;
    const char* processador;  // the line given for each card, or none
    const char* memoria;
};

void PrintTo(const CasoDeRelato& c, std::ostream* os) { *os << c.nome; }

std::optional<std::string> primeiro(const CasoDeRelato& c, ErroDeHardware tipo) {
    LeitorDeRelatos leitor(tipo);
    for (const char* r : c.registros) {
        if (auto achado = leitor.ler(r)) return achado;
    }
    return std::nullopt;
}

std::optional<std::string> esperado(const char* linha) {
    return linha ? std::optional<std::string>(linha) : std::nullopt;
}

class Relatos : public testing::TestWithParam<CasoDeRelato> {};

TEST_P(Relatos, DecidemCadaCartao) {
    const auto& c = GetParam();
    EXPECT_EQ(primeiro(c, ErroDeHardware::processador), esperado(c.processador));
    EXPECT_EQ(primeiro(c, ErroDeHardware::memoria), esperado(c.memoria));
}

constexpr const char* GHES =
    "{2}[Hardware Error]: Hardware error from APEI Generic Hardware Error Source: 1";
constexpr const char* BERT_FATAL = "[Hardware Error]: event severity: fatal";
constexpr const char* AMD_NAO_CORRIGIDO =
    "[Hardware Error]: Uncorrected, software restartable error.";
constexpr const char* AMD_FATAL = "[Hardware Error]: System Fatal error.";
constexpr const char* INTEL_NAO_CORRIGIDO =
    "mce: [Hardware Error]: CPU 0: Machine Check: 0 Bank 5: be00000000800400";
constexpr const char* INTEL_EXCECAO =
    "mce: [Hardware Error]: CPU 1: Machine Check Exception: 5 Bank 4: b200000000070005";
constexpr const char* EDAC_UE =
    "EDAC MC0: 1 UE memory read error on DIMM_B1 (channel:1 slot:0 page:0x7f2a1 offset:0x0 "
    "grain:8 - err_code:0x0101:0x0090)";
constexpr const char* MEMORY_FAILURE =
    "Memory failure: 0x4a2f1: recovery action for dirty LRU page: Recovered";

std::vector<const char*> juntar(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// AMD's decoder on a Ryzen (linux-edac, 2020): a corrected DRAM error, EDAC's line in between.
const std::vector<const char*> AMD_CORRIGIDO_DE_DRAM = {
    "mce: [Hardware Error]: Machine check events logged",
    "[Hardware Error]: Corrected error, no action required.",
    "[Hardware Error]: CPU:0 (17:71:0) "
    "MC18_STATUS[Over|CE|MiscV|AddrV|-|-|SyndV|CECC|-|-|-]: "
    "0xdc2040000000011b",
    "[Hardware Error]: Error Addr: 0x00000004e09173c0",
    "[Hardware Error]: IPID: 0x0000009600150f00, Syndrome: 0x000040000a801103",
    "[Hardware Error]: Unified Memory Controller Ext. Error Code: 0, DRAM ECC error.",
    "EDAC MC0: 1 CE Cannot decode normalized address on mc#0csrow#3channel#1 (csrow:3 "
    "channel:1 page:0x0 offset:0x0 grain:64 syndrome:0x4000)",
    "[Hardware Error]: cache level: L3/GEN, tx: GEN, mem-tx: RD"};

// The same decoder, a processor-context-corrupt error in the instruction fetch unit.
const std::vector<const char*> AMD_FATAL_DE_PROCESSADOR = {
    AMD_FATAL,
    "[Hardware Error]: CPU:2 (19:21:0) MC1_STATUS[-|UE|MiscV|-|PCC|-|-|-|-|-]: "
    "0xba00000000000151",
    "[Hardware Error]: IPID: 0x001000b000000000",
    "[Hardware Error]: Instruction Fetch Unit Ext. Error Code: 0",
    "[Hardware Error]: cache level: L1, tx: INSN, mem-tx: IRD"};

INSTANTIATE_TEST_SUITE_P(
    Registros, Relatos,
    testing::Values(
        CasoDeRelato{"GhesFatalDeMemoria",
                     {GHES, "{2}[Hardware Error]: event severity: fatal",
                      "{2}[Hardware Error]:  Error 0, type: fatal",
                      "{2}[Hardware Error]:   section_type: memory error",
                      "{2}[Hardware Error]:   physical_address: 0x0000000452f19340"},
                     GHES,
                     GHES},
        CasoDeRelato{"GhesRecuperavelDeProcessador",
                     {GHES, "{2}[Hardware Error]: event severity: recoverable",
                      "{2}[Hardware Error]:  Error 0, type: recoverable",
                      "{2}[Hardware Error]:   section_type: general processor error"},
                     GHES,
                     nullptr},
        CasoDeRelato{"GhesCorrigidoDeMemoria",
                     {GHES,
                      "{2}[Hardware Error]: It has been corrected by h/w and requires no further "
                      "action",
                      "{2}[Hardware Error]: event severity: corrected",
                      "{2}[Hardware Error]:  Error 0, type: corrected",
                      "{2}[Hardware Error]:   section_type: memory error"},
                     nullptr,
                     nullptr},
        CasoDeRelato{"GhesInformativo",
                     {GHES, "{2}[Hardware Error]: event severity: info",
                      "{2}[Hardware Error]:  Error 0, type: info",
                      "{2}[Hardware Error]:   section_type: memory error"},
                     nullptr,
                     nullptr},
        // A Dell XPS 13 9310 on Debian's 5.9.9 (linux-efi, 2020).
        CasoDeRelato{"BertFatalDoBootAnterior",
                     {"BERT: Error records from previous boot:", BERT_FATAL,
                      "[Hardware Error]:  Error 0, type: fatal",
                      "[Hardware Error]:   section_type: Firmware Error Record Reference",
                      "[Hardware Error]:   Firmware Error Record Type: SOC Firmware Error Record "
                      "Type2",
                      "[Hardware Error]:   Revision: 2",
                      "[Hardware Error]:   Record Identifier: 8f87f311-c998-4d9e-a0c4-6065518c4f6d",
                      "[Hardware Error]:   00000000: 0100a306 00000280 ca5824d3 000003ab  "
                      ".........$X....."},
                     BERT_FATAL,
                     nullptr},
        // Each BERT record starts at its severity: the corrected one's section stays its own.
        CasoDeRelato{"BertCorrigidoDeMemoriaEDepoisFatal",
                     {"BERT: Error records from previous boot:",
                      "[Hardware Error]: event severity: corrected",
                      "[Hardware Error]:  Error 0, type: corrected",
                      "[Hardware Error]:   section_type: memory error", BERT_FATAL,
                      "[Hardware Error]:  Error 0, type: fatal",
                      "[Hardware Error]:   section_type: IA32/X64 processor error"},
                     BERT_FATAL,
                     nullptr},
        CasoDeRelato{"AmdCorrigidoDeDram", AMD_CORRIGIDO_DE_DRAM, nullptr, nullptr},
        // The corrected report with the severity and status of an uncorrected one: memory is
        // named only in a later line of the report.
        CasoDeRelato{"AmdNaoCorrigidoDeDram",
                     {AMD_NAO_CORRIGIDO,
                      "[Hardware Error]: CPU:0 (17:71:0) "
                      "MC18_STATUS[Over|UE|MiscV|AddrV|-|-|SyndV|UECC|-|-|-]: 0xfc2020000000011b",
                      "[Hardware Error]: Error Addr: 0x00000004e09173c0",
                      "[Hardware Error]: IPID: 0x0000009600150f00, Syndrome: 0x000040000a801103",
                      "[Hardware Error]: Unified Memory Controller Ext. Error Code: 0, DRAM ECC "
                      "error.",
                      "[Hardware Error]: cache level: L3/GEN, tx: GEN, mem-tx: RD"},
                     AMD_NAO_CORRIGIDO,
                     AMD_NAO_CORRIGIDO},
        CasoDeRelato{"AmdDiferido",
                     {"[Hardware Error]: Deferred error, no action required.",
                      "[Hardware Error]: Unified Memory Controller Ext. Error Code: 0"},
                     nullptr,
                     nullptr},
        // The DRAM lines that follow belong to the next report, which is corrected.
        CasoDeRelato{"AmdFatalDeProcessadorEDepoisCorrigidoDeDram",
                     juntar(AMD_FATAL_DE_PROCESSADOR, AMD_CORRIGIDO_DE_DRAM), AMD_FATAL, nullptr},
        CasoDeRelato{"AmdCorrigidoDeDramEDepoisFatalDeProcessador",
                     juntar(AMD_CORRIGIDO_DE_DRAM, AMD_FATAL_DE_PROCESSADOR), AMD_FATAL, nullptr},
        CasoDeRelato{"IntelNaoCorrigidoAchadoNoBoot",
                     {INTEL_NAO_CORRIGIDO, "mce: [Hardware Error]: TSC 0 ",
                      "mce: [Hardware Error]: PROCESSOR 0:906ea TIME 1734712345 SOCKET 0 APIC 0 "
                      "microcode f4",
                      "mce: [Hardware Error]: Run the above through 'mcelog --ascii'"},
                     INTEL_NAO_CORRIGIDO,
                     nullptr},
        CasoDeRelato{"IntelExcecao", {INTEL_EXCECAO}, INTEL_EXCECAO, nullptr},
        CasoDeRelato{"IntelCorrigido",
                     {"mce: [Hardware Error]: Machine check events logged",
                      "mce: [Hardware Error]: CPU 3: Machine Check: 0 Bank 7: 8c00004000010090",
                      "mce: [Hardware Error]: TSC 0 ADDR 3f1a2340 MISC 86 "},
                     nullptr,
                     nullptr},
        CasoDeRelato{"IntelStatusCortado",
                     {"mce: [Hardware Error]: CPU 3: Machine Check: 0 Bank 5: be000000"},
                     nullptr,
                     nullptr},
        CasoDeRelato{"EdacNaoCorrigido", {EDAC_UE}, EDAC_UE, EDAC_UE},
        CasoDeRelato{"EdacCorrigido",
                     {"EDAC MC0: 1 CE memory read error on DIMM_A1 (channel:0 slot:0 "
                      "page:0x4a2f1 offset:0x340 grain:8 syndrome:0x0 - err_code:0x0101:0x0090)"},
                     nullptr,
                     nullptr},
        CasoDeRelato{
            "EdacSemNumeroDoControlador", {"EDAC MC: 1 UE memory read error"}, nullptr, nullptr},
        // Inside a corrected report, a record of its own still counts.
        CasoDeRelato{"EdacNaoCorrigidoNoMeioDeRelatoCorrigido",
                     {"[Hardware Error]: Corrected error, no action required.", EDAC_UE,
                      "[Hardware Error]: cache level: L3/GEN, tx: GEN, mem-tx: RD"},
                     EDAC_UE,
                     EDAC_UE},
        CasoDeRelato{"FalhaDeMemoria", {MEMORY_FAILURE}, MEMORY_FAILURE, MEMORY_FAILURE},
        // A GHES report whose first lines the ring buffer overwrote: no start, no severity.
        CasoDeRelato{"SecaoSemInicioDeRelato",
                     {"{3}[Hardware Error]:   section_type: memory error"},
                     nullptr,
                     nullptr},
        // A report ends with its boot: the next boot's lines are not its own.
        CasoDeRelato{"RelatoNaoAtravessaOBoot",
                     {INTEL_NAO_CORRIGIDO,
                      "Linux version 6.1.0-28-amd64 (debian-kernel@lists.debian.org) (gcc-12 "
                      "(Debian 12.2.0-14) 12.2.0, GNU ld (GNU Binutils for Debian) 2.40) #1 SMP "
                      "PREEMPT_DYNAMIC Debian 6.1.119-1 (2024-11-22)",
                      "{3}[Hardware Error]:   section_type: memory error"},
                     INTEL_NAO_CORRIGIDO,
                     nullptr},
        CasoDeRelato{"QuaseErros",
                     {"hwerr: loading Hardware Errors Reporting driver v2",
                      "Out of memory: Killed process 4242 (chromium) total-vm:21474836kB, "
                      "anon-rss:3145728kB"},
                     nullptr,
                     nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LeitorDeRelatos, DaCadaRelatoUmaVez) {
    LeitorDeRelatos leitor(ErroDeHardware::processador);
    EXPECT_EQ(leitor.ler(AMD_NAO_CORRIGIDO), AMD_NAO_CORRIGIDO);
    EXPECT_EQ(leitor.ler("[Hardware Error]: Error Addr: 0x00000004e09173c0"), std::nullopt);
    EXPECT_EQ(leitor.ler(AMD_FATAL), AMD_FATAL);
}

TEST(RegistroKmsg, LeNivelETextoEIgnoraOResto) {
    auto r = registro_kmsg("3,1234,5678,-;mce: [Hardware Error]: x;y");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->prioridade, 3);
    EXPECT_EQ(r->texto, "mce: [Hardware Error]: x;y");
    EXPECT_FALSE(registro_kmsg(" SUBSYSTEM=pci"));
    EXPECT_FALSE(registro_kmsg("30,17,2100554,-;systemd[1]: [Hardware Error] from a program"));
    EXPECT_FALSE(registro_kmsg("sem formato nenhum"));
    EXPECT_FALSE(registro_kmsg("x,1,2,-;texto"));
    EXPECT_FALSE(registro_kmsg("3;sem campos"));
}

}  // namespace
}  // namespace veltrim
