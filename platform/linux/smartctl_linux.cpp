// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/smartctl.h"

#include <unistd.h>

#include <optional>
#include <system_error>

#include "ajudantes/leitor/cliente.h"
#include "ajudantes/leitor/relatorios_guardados.h"
#include "ajudantes/leitor/resposta.h"
#include "ajudantes/leitor/tarefas.h"
#include "platform/programa.h"

namespace veltrim {

std::string nome_do_smartctl() { return "smartctl"; }

std::string smartctl_do_sistema() { return "/usr/sbin/smartctl"; }

std::string opcao_do_scan() { return "--scan-open"; }

namespace {

// The reader's job for these smartctl arguments; nothing for any other run.
std::optional<std::vector<std::string>> tarefa_do_leitor(const std::vector<std::string>& args) {
    if (args == std::vector<std::string>{opcao_do_scan()})
        return std::vector<std::string>{std::string(leitor::TAREFA_DISCOS)};
    if (args.size() != 2 && args.size() != 4) return std::nullopt;
    const auto tipo = args.size() == 4 ? std::optional(args[3]) : std::nullopt;
    if (args != argumentos_do_relatorio(args[1], tipo)) return std::nullopt;
    std::vector<std::string> tarefa{std::string(leitor::TAREFA_RELATORIO), args[1]};
    if (tipo) tarefa.push_back(*tipo);
    return tarefa;
}

// The reader runs only the system's tool: a run of any other tool (a resource folder's own, a
// test's fake) stays direct.
bool eh_o_smartctl_do_sistema(const std::string& smartctl) {
    std::error_code erro;
    const auto real = std::filesystem::canonical(smartctl, erro);
    return !erro && real == smartctl_do_sistema();
}

}  // namespace

Result<ProcessoConcluido> executar_smartctl(const std::string& smartctl,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes) {
    const auto tarefa = tarefa_do_leitor(argumentos);
    const auto leitor =
        ::geteuid() == 0 ? std::nullopt : linux_os::leitor_instalado(pasta_dos_programas());
    if (!tarefa || !leitor || !eh_o_smartctl_do_sistema(smartctl) ||
        !linux_os::polkit_autoriza(*leitor))
        return executar_processo(smartctl, argumentos, opcoes);

    const bool eh_o_scan = tarefa->front() == leitor::TAREFA_DISCOS;
    if (!eh_o_scan) {
        if (auto guardado = leitor::relatorios_guardados().tirar(argumentos))
            return std::move(*guardado);
    }
    const auto inicio = linux_os::inicio_do_leitor(*leitor, *tarefa, true);
    const auto r = linux_os::executar_leitor(inicio, opcoes);
    // A disk that may not be asked about is, for its line, one the tool could not open; the
    // scan's refusal fails the whole check.
    if (!eh_o_scan && linux_os::foi_recusado(inicio, r))
        return ProcessoConcluido{STATUS_DISPOSITIVO_NAO_ABRIU, 0, {}};
    auto resposta = linux_os::resposta_do_leitor(inicio, r, "ler o SMART dos discos");
    if (!resposta) return resposta.falha();
    if (!eh_o_scan) return linux_os::ler_execucao(resposta.valor());
    auto exame = linux_os::ler_exame(resposta.valor());
    if (!exame) return exame.falha();
    leitor::relatorios_guardados().guardar(std::move(exame.valor().relatorios));
    return std::move(exame.valor().scan);
}

}  // namespace veltrim
