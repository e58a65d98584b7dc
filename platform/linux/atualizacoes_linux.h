// SPDX-License-Identifier: GPL-3.0-or-later
// The driver-update search on Linux: the firmware releases fwupd offers for installed devices.
#pragma once

#include <chrono>
#include <string>

#include "platform/atualizacoes.h"
#include "platform/processos.h"

namespace veltrim::linux_os {

// One title "<device Vendor> - <device Name> - <release Version>" per release in the output of
// `fwupdmgr get-updates --json`, devices and releases in fwupd's order; a part fwupd left out
// (or gave as a non-string) is empty. Exit status 2 and an empty or missing device list are
// nothing to do. fwupd's own error object fails the search with a Portuguese sentence on what
// failed and what to do, and fwupd's message in parentheses.
BuscaDeAtualizacoes titulos_do_fwupd(const ProcessoConcluido& p);

// fwupd may ask the network for metadata, which takes a while; one that has not answered by
// then never will, and the driver window must reach a final row.
inline constexpr std::chrono::seconds PRAZO_DO_FWUPD{120};

// Runs `<fwupdmgr> get-updates --json` (an absolute path) and reads its answer; one that has not
// answered within `prazo` is ended, with whatever it started, and the search fails.
BuscaDeAtualizacoes buscar_no_fwupd(const std::string& fwupdmgr, std::chrono::seconds prazo);

}  // namespace veltrim::linux_os
