// SPDX-License-Identifier: GPL-3.0-or-later
// What one run of the reader's disk check brought back, kept for the SMART runs of the disk check
// that follow: each piece answers the one request that asks for it next, so that one
// authorisation answers a whole check. A piece not there (a disk left out for time or room, a
// request made apart from the check) is asked for as it would be without it.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ajudantes/leitor/resposta.h"

namespace veltrim::leitor {

class RelatoriosGuardados {
  public:
    // Takes the place of what was kept before.
    void guardar(std::vector<linux_os::RelatorioDoDisco> relatorios);
    void guardar(linux_os::ExameDosDiscos exame);

    // The scan kept with an exam, once.
    std::optional<Result<ProcessoConcluido>> tirar_scan();
    // The report kept for the run of these smartctl arguments (argumentos_do_relatorio), once.
    std::optional<Result<ProcessoConcluido>> tirar(const std::vector<std::string>& argumentos);

  private:
    std::mutex guarda_;
    std::optional<Result<ProcessoConcluido>> scan_;
    std::vector<linux_os::RelatorioDoDisco> relatorios_;
};

// The process's own, which every SMART run consults.
RelatoriosGuardados& relatorios_guardados();

}  // namespace veltrim::leitor
