// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/relatorio.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

class MetricasFixas final : public Metricas {
  public:
    int perguntas_de_cpu = 0;
    Result<double> carga_do_processador() override { return ++perguntas_de_cpu == 1 ? 99.0 : 12.5; }
    Result<UsoDeEspaco> memoria() override { return UsoDeEspaco{50.0, 8ull << 30, 16ull << 30}; }
    Result<UsoDeEspaco> disco(const std::string&) override { return Failure{"sem disco"}; }
};

TEST(Relatorio, TodosOsCartoesNaOrdemDaPaginaComOProcessadorMedidoNoIntervalo) {
    MetricasFixas m;
    std::vector<std::chrono::milliseconds> sonos;
    auto cartoes = diagnosticar(
        m, {{"BANK 0", 3200}}, [&](auto t) { sonos.push_back(t); }, std::chrono::milliseconds(500));
    EXPECT_EQ(sonos, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
    std::vector<std::string> titulos;
    for (const auto& c : cartoes) titulos.push_back(c.titulo);
    EXPECT_EQ(titulos, (std::vector<std::string>{"CPU", "RAM", "Disco", "Saúde do Disco",
                                                 "Saúde da RAM", "Saúde da CPU"}));
    // The disk failed, so the sample is skipped as in the window: no usage card has text.
    for (const auto& c : cartoes) EXPECT_EQ(c.texto, "") << c.titulo;
}

TEST(Relatorio, TituloTextoELinhaEmBrancoEntreCartoes) {
    EXPECT_EQ(formatar_relatorio(
                  {{"CPU", "Uso da CPU: 1.0%"}, {"RAM", "a\nb\n"}, {"Saúde do Disco", ""}}),
              "CPU\nUso da CPU: 1.0%\n\nRAM\na\nb\n\nSaúde do Disco\n\n");
}

}  // namespace
}  // namespace veltrim
