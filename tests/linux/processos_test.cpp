// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/ferramenta_falsa.h"

namespace veltrim {
namespace {

Result<ProcessoConcluido> shell(const std::string& script, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"-c", script, "sh"});
    return executar_processo("/bin/sh", args);
}

TEST(Processos, SaidaEmUtf8ValidoComQuebrasLfEStderrDescartado) {
    auto r = shell("printf 'a\\r\\nb\\rc\\n\\377fim \\303\\247\\n'; echo erro >&2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.valor().saida,
              "a\nb\nc\n\xEF\xBF\xBD"
              "fim ç\n");
    EXPECT_TRUE(terminou_bem(r.valor()));
}

TEST(Processos, StatusESinalSaoRelatados) {
    auto falhou = shell("exit 8");
    ASSERT_TRUE(falhou);
    EXPECT_EQ(falhou.valor().status, 8);
    EXPECT_FALSE(terminou_bem(falhou.valor()));
    EXPECT_EQ(descrever_termino(falhou.valor()), "terminou com status 8");

    auto morto = shell("kill -9 $$");
    ASSERT_TRUE(morto);
    EXPECT_EQ(morto.valor().sinal, 9);
    EXPECT_FALSE(terminou_bem(morto.valor()));
    EXPECT_EQ(descrever_termino(morto.valor()), "foi interrompido pelo sinal 9");
}

TEST(Processos, ArgumentoComEspacosESimbolosDoShellChegaInteiro) {
    const std::string perigoso = "/dev/disco com espaço; rm -rf ~ `id` $(id) | & > x * '\"";
    auto r = shell("printf '%s' \"$1\"; printf '|%s' \"$#\"", {perigoso});
    ASSERT_TRUE(r);
    EXPECT_EQ(r.valor().saida, perigoso + "|1");
}

TEST(Processos, VinteMegabytesDeSaidaNaoTravam) {
    auto r = shell("head -c 20000000 /dev/zero | tr '\\0' x");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.valor().saida.size(), 20000000u);
    EXPECT_EQ(r.valor().saida.find_first_not_of('x'), std::string::npos);
}

TEST(Processos, NenhumDescritorDoProgramaVazaParaOFilho) {
    // Opened without close-on-exec on purpose, as careless library code might.
    const int vazavel = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(vazavel, 0);
    auto r = shell("ls /proc/self/fd; read x && echo leu-algo");
    ::close(vazavel);
    ASSERT_TRUE(r);
    // 0, 1, 2 and the directory ls itself is reading; standard input is empty.
    EXPECT_EQ(r.valor().saida, "0\n1\n2\n3\n");
}

TEST(Processos, NaoIniciadoTemDescricaoPropria) {
    FerramentaFalsa sem_execucao;
    ::chmod(sem_execucao.caminho().c_str(), 0644);
    const std::pair<std::string, std::string> casos[] = {
        {"/nao/existe/smartctl", "No such file or directory"},
        {sem_execucao.caminho(), "Permission denied"},
        {"/tmp", "Permission denied"},
    };
    for (const auto& [programa, motivo] : casos) {
        auto r = executar_processo(programa, {});
        ASSERT_FALSE(r) << programa;
        EXPECT_EQ(r.falha().descricao, "não foi possível iniciar " + programa + ": " + motivo);
    }
}

}  // namespace
}  // namespace veltrim
