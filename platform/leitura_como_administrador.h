// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the disks once with the administrator's rights, when the user asks, where the SMART
// tool run with the program's own rights cannot read them all and the program itself is not to be
// raised: on Windows, the reader beside the program (veltrim-leitor.exe) started elevated through
// one UAC prompt. On Linux every disk check already asks through polkit, so it is not offered.
#pragma once

#include "platform/result.h"

namespace veltrim {

// Whether it can be offered: the reader is there to be started.
bool leitura_como_administrador_disponivel();

// Starts the reader elevated for the disk check and waits for its answer; then the disk check's
// SMART runs of the program's own tool (executar_smartctl) are answered, once each, from what it
// read: the scan and each disk's report. False when the user declined the prompt.
Result<bool> ler_discos_como_administrador();

}  // namespace veltrim
