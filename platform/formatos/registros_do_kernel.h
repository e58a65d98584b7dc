// SPDX-License-Identifier: GPL-3.0-or-later
// Kernel log records and the filter that picks out hardware error reports.
#pragma once

#include <optional>
#include <string_view>

#include "platform/erros_hardware.h"

namespace veltrim {

struct RegistroDoKernel {
    int prioridade;  // syslog level: 0 emergency ... 7 debug
    std::string_view texto;
};

// A firmware (GHES) or machine-check report ("[Hardware Error]") or an EDAC report of an
// uncorrected error ("EDAC MC<n>: <count> UE ..."), logged at level err or more severe;
// corrected errors are logged as warnings and do not count. For memory, the text must also
// name memory, in any letter case.
bool passa_no_filtro(const RegistroDoKernel& registro, ErroDeHardware tipo);

// One line of the kernel ring buffer as /dev/kmsg gives it: "<prio>,<seq>,<usec>,<flags>;<text>".
// Continuation lines (" KEY=value"), malformed lines and what programs wrote into the buffer
// (a facility other than the kernel's) give nothing.
std::optional<RegistroDoKernel> registro_kmsg(std::string_view linha);

// The level of a kmsg line when it can be read at a glance (one digit, then a comma), else 0, so
// that a reader skipping quiet lines still parses every unusual one.
inline int nivel_a_primeira_vista(std::string_view linha) {
    return linha.size() >= 2 && linha[0] >= '0' && linha[0] <= '9' && linha[1] == ','
               ? linha[0] - '0'
               : 0;
}

}  // namespace veltrim
