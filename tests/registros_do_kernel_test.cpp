// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/registros_do_kernel.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

struct CasoDeRegistro {
    const char* nome;
    int prioridade;
    const char* texto;
    bool processador, memoria;
};

void PrintTo(const CasoDeRegistro& c, std::ostream* os) { *os << c.nome; }

class Filtro : public testing::TestWithParam<CasoDeRegistro> {};

TEST_P(Filtro, DecideProcessadorEMemoria) {
    const auto& c = GetParam();
    EXPECT_EQ(passa_no_filtro({c.prioridade, c.texto}, ErroDeHardware::processador), c.processador);
    EXPECT_EQ(passa_no_filtro({c.prioridade, c.texto}, ErroDeHardware::memoria), c.memoria);
}

INSTANTIATE_TEST_SUITE_P(
    Registros, Filtro,
    testing::Values(
        CasoDeRegistro{"GhesFatalDeMemoria", 0, "{2}[Hardware Error]:   section_type: memory error",
                       true, true},
        CasoDeRegistro{"GhesFatalSemMemoria", 0, "{2}[Hardware Error]: event severity: fatal", true,
                       false},
        CasoDeRegistro{"GhesCorrigidoEhAviso", 4,
                       "{1}[Hardware Error]:   section_type: memory error", false, false},
        CasoDeRegistro{"MachineCheck", 0,
                       "mce: [Hardware Error]: CPU 2: Machine Check: 0 Bank 4: b200000000070005",
                       true, false},
        CasoDeRegistro{"MachineCheckRegistradoComoAviso", 4,
                       "mce: [Hardware Error]: Machine check events logged", false, false},
        CasoDeRegistro{"EdacNaoCorrigido", 0,
                       "EDAC MC0: 1 UE memory read error on DIMM_B1 (channel:1 slot:0)", true,
                       true},
        CasoDeRegistro{"EdacNaoCorrigidoDeVariosDigitos", 2, "EDAC MC12: 143 UE on unknown memory",
                       true, true},
        CasoDeRegistro{"EdacCorrigido", 3, "EDAC MC0: 1 CE memory read error on DIMM_A1", false,
                       false},
        CasoDeRegistro{"EdacSemNumeroDoControlador", 0, "EDAC MC: 1 UE memory read error", false,
                       false},
        CasoDeRegistro{"MemoriaEmNivelInfo", 6, "[Hardware Error] memory", false, false},
        CasoDeRegistro{"MemoryEmMaiusculas", 3, "[Hardware Error]: Memory Error on DIMM A1", true,
                       true},
        CasoDeRegistro{"NomeDeDriverParecido", 3,
                       "hwerr: loading Hardware Errors Reporting driver v2", false, false},
        CasoDeRegistro{"MemoriaForaDeErroDeHardware", 3,
                       "Out of memory: Killed process 4242 (chromium)", false, false}),
    [](const auto& info) { return std::string(info.param.nome); });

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
