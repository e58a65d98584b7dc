// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/leitor_privilegiado_linux.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/pasta_temporaria.h"

namespace veltrim::linux_os {
namespace {

const std::string LEITOR = "/usr/libexec/veltrim/veltrim-leitor";

TEST(LeitorPrivilegiado, StatusDoPkexecEDoLeitorViramTexto) {
    const std::tuple<bool, ProcessoConcluido, std::string> casos[] = {
        {true,
         {126, 0, ""},
         "a autorização para ler X foi recusada (o pedido de senha foi fechado)"},
        {true, {127, 0, ""}, "a autorização para ler X foi recusada"},
        {true, {64, 0, ""}, "o leitor do sistema recusou o pedido"},
        {false, {64, 0, ""}, "o leitor do sistema recusou o pedido"},
        // Started directly, 126 and 127 are no word of polkit's.
        {false, {127, 0, ""}, "o leitor do sistema terminou com status 127"},
        {true, {0, 9, ""}, "o leitor do sistema foi interrompido pelo sinal 9"},
    };
    for (const auto& [pelo_polkit, processo, texto] : casos) {
        const auto inicio = inicio_do_leitor(LEITOR, {"discos"}, pelo_polkit);
        const auto r = resposta_do_leitor(inicio, processo, "ler X");
        ASSERT_FALSE(r) << texto;
        EXPECT_EQ(r.falha().descricao, texto);
    }
    const auto inicio = inicio_do_leitor(LEITOR, {"relatorio", "/dev/sda", "sat"}, true);
    EXPECT_EQ(inicio.programa, "/usr/bin/pkexec");
    EXPECT_EQ(inicio.argumentos,
              (std::vector<std::string>{LEITOR, "relatorio", "/dev/sda", "sat"}));
    EXPECT_EQ(resposta_do_leitor(inicio, ProcessoConcluido{0, 0, "x"}, "ler X").valor(), "x");
}

TEST(LeitorPrivilegiado, SoAAcaoQueNomeiaEsteLeitor) {
    if (!std::filesystem::exists(std::string(PKEXEC))) GTEST_SKIP() << "sem pkexec";
    PastaTemporaria acoes;
    const auto arquivo = acoes.caminho() / (std::string(ACAO_DO_POLKIT) + ".policy");
    EXPECT_FALSE(polkit_autoriza(LEITOR, acoes.caminho()));
    std::ofstream(arquivo) << "<annotate key=\"org.freedesktop.policykit.exec.path\">" << LEITOR
                           << "</annotate>\n";
    EXPECT_TRUE(polkit_autoriza(LEITOR, acoes.caminho()));
    // Another install's reader: pkexec would find no action for it and ask for a password.
    EXPECT_FALSE(polkit_autoriza("/usr/local/libexec/veltrim/veltrim-leitor", acoes.caminho()));
    EXPECT_FALSE(polkit_autoriza(LEITOR.substr(0, LEITOR.size() - 1), acoes.caminho()));
}

}  // namespace
}  // namespace veltrim::linux_os
