// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/processos.h"

namespace veltrim {
namespace {

// The system's command interpreter, a console program every Windows has.
std::string cmd() {
    const char* comspec = std::getenv("ComSpec");
    return comspec ? comspec : "C:\\Windows\\System32\\cmd.exe";
}

TEST(ExecutarProcesso, SaidaComQuebrasLfESemOErroPadrao) {
    const auto p = executar_processo(cmd(), {"/c", "echo linha 1& echo linha 2& echo erro 1>&2"});
    ASSERT_TRUE(p.ok()) << p.falha().descricao;
    EXPECT_TRUE(terminou_bem(p.valor()));
    EXPECT_EQ(p.valor().saida, "linha 1\nlinha 2\n");
}

TEST(ExecutarProcesso, ErroPadraoGuardadoAParteQuandoPedido) {
    const auto p =
        executar_processo(cmd(), {"/c", "echo saida& echo erro 1>&2& exit 1"},
                          {.sem_janela = true, .prazo = std::nullopt, .guardar_erros = true});
    ASSERT_TRUE(p.ok()) << p.falha().descricao;
    EXPECT_EQ(p.valor().status, 1);
    EXPECT_EQ(p.valor().saida, "saida\n");
    EXPECT_EQ(p.valor().erros, "erro \n");
}

TEST(ExecutarProcesso, StatusDeSaidaSemJanela) {
    OpcoesDeProcesso opcoes;
    opcoes.sem_janela = true;
    const auto p = executar_processo(cmd(), {"/c", "exit 7"}, opcoes);
    ASSERT_TRUE(p.ok()) << p.falha().descricao;
    EXPECT_FALSE(terminou_bem(p.valor()));
    EXPECT_EQ(p.valor().status, 7);
    EXPECT_EQ(descrever_termino(p.valor()), "terminou com status 7");
}

TEST(ExecutarProcesso, ExcecaoDescritaEmHexadecimal) {
    ProcessoConcluido violacao;
    violacao.status = static_cast<int>(0xC0000005u);
    EXPECT_EQ(descrever_termino(violacao), "terminou com o código 0xC0000005");
}

TEST(ExecutarProcesso, ProgramaAusenteNaoInicia) {
    const auto p = executar_processo("C:\\nao\\existe\\smartctl.exe", {"--scan"});
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(
        p.falha().descricao.rfind("não foi possível iniciar C:\\nao\\existe\\smartctl.exe: ", 0),
        0u)
        << p.falha().descricao;
}

}  // namespace
}  // namespace veltrim
