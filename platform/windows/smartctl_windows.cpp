// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/smartctl.h"

#include <filesystem>
#include <system_error>

#include "ajudantes/leitor/relatorios_guardados.h"
#include "platform/programa.h"

namespace veltrim {

std::string nome_do_smartctl() { return "smartctl.exe"; }

// Windows has no SMART tool of its own: the program brings it.
std::string smartctl_do_sistema() { return {}; }

std::string opcao_do_scan() { return "--scan"; }

namespace {

// The tool beside the program, the one the elevated reader runs.
bool eh_o_smartctl_do_programa(const std::string& smartctl) {
    std::error_code erro;
    return std::filesystem::equivalent(
        smartctl, recursos_junto_ao_executavel(pasta_do_executavel()) / nome_do_smartctl(), erro);
}

}  // namespace

// The tool runs with the rights the program was started with, unless the elevated reader has
// just answered this run (leitura_como_administrador.h).
Result<ProcessoConcluido> executar_smartctl(const std::string& smartctl,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes) {
    if (eh_o_smartctl_do_programa(smartctl)) {
        auto& guardados = leitor::relatorios_guardados();
        auto guardado = argumentos == std::vector<std::string>{opcao_do_scan()}
                            ? guardados.tirar_scan()
                            : guardados.tirar(argumentos);
        if (guardado) return std::move(*guardado);
    }
    return executar_processo(smartctl, argumentos, opcoes);
}

}  // namespace veltrim
