// SPDX-License-Identifier: GPL-3.0-or-later
// Running the SMART tool, which must open the disks: a plain user may not.
#pragma once

#include <string>
#include <vector>

#include "platform/processos.h"

namespace veltrim {

// As executar_processo runs `smartctl`. On Linux, for a user other than root, the system's own
// tool is asked through the program's privileged reader when it and pkexec are installed: the
// scan (opcao_do_scan) and "-a DEVICE [-d TYPE]" only; a refused authorisation fails the scan
// and makes a disk's report one the tool could not open.
Result<ProcessoConcluido> executar_smartctl(const std::string& smartctl,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes = {});

}  // namespace veltrim
