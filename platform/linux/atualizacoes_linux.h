// SPDX-License-Identifier: GPL-3.0-or-later
// The driver-update search on Linux: the firmware releases fwupd offers for installed devices.
#pragma once

#include <string>

#include "platform/atualizacoes.h"
#include "platform/processos.h"

namespace veltrim::linux_os {

// One title "<device Vendor> - <device Name> - <release Version>" per release in the output of
// `fwupdmgr get-updates --json`, devices and releases in fwupd's order; a part fwupd left out
// (or gave as a non-string) is empty. Exit status 2 and an empty or missing device list are
// nothing to do. fwupd's own error object fails the search with fwupd's message.
BuscaDeAtualizacoes titulos_do_fwupd(const ProcessoConcluido& p);

// Runs `<fwupdmgr> get-updates --json` (an absolute path) and reads its answer.
BuscaDeAtualizacoes buscar_no_fwupd(const std::string& fwupdmgr);

}  // namespace veltrim::linux_os
