// SPDX-License-Identifier: GPL-3.0-or-later
#include "ajudantes/leitor/relatorios_guardados.h"

#include <algorithm>

#include "platform/smartctl.h"

namespace veltrim::leitor {

void RelatoriosGuardados::guardar(std::vector<linux_os::RelatorioDoDisco> relatorios) {
    const std::lock_guard trava(guarda_);
    scan_.reset();
    relatorios_ = std::move(relatorios);
}

void RelatoriosGuardados::guardar(linux_os::ExameDosDiscos exame) {
    const std::lock_guard trava(guarda_);
    scan_.emplace(std::move(exame.scan));
    relatorios_ = std::move(exame.relatorios);
}

std::optional<Result<ProcessoConcluido>> RelatoriosGuardados::tirar_scan() {
    const std::lock_guard trava(guarda_);
    auto scan = std::move(scan_);
    scan_.reset();
    return scan;
}

std::optional<Result<ProcessoConcluido>> RelatoriosGuardados::tirar(
    const std::vector<std::string>& argumentos) {
    const std::lock_guard trava(guarda_);
    const auto achado =
        std::find_if(relatorios_.begin(), relatorios_.end(), [&argumentos](const auto& r) {
            return argumentos_do_relatorio(r.dispositivo, r.tipo) == argumentos;
        });
    if (achado == relatorios_.end()) return std::nullopt;
    auto execucao = std::move(achado->execucao);
    relatorios_.erase(achado);
    return execucao;
}

RelatoriosGuardados& relatorios_guardados() {
    static RelatoriosGuardados r;
    return r;
}

}  // namespace veltrim::leitor
