// SPDX-License-Identifier: GPL-3.0-or-later
// Linux answers from the kernel's own reports: the system journal's kernel messages, which span
// earlier boots, or, when the journal has none, the kernel ring buffer of this boot. Each source
// is read in order by a LeitorDeRelatos; the answer is the first line of the first counted report
// of the kind asked for, or empty text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/erros_hardware.h"

namespace veltrim::linux_os {

struct FontesDoRegistro {
    std::vector<std::string> arquivos_do_journal;  // empty: the system journal
    std::string kmsg = "/dev/kmsg";
};

// Nothing when the journal holds no kernel message this user may read.
std::optional<std::string> primeiro_erro_no_journal(ErroDeHardware tipo,
                                                    const std::vector<std::string>& arquivos);

Result<std::string> primeiro_erro_no_kmsg(ErroDeHardware tipo, const std::string& caminho);

Result<std::string> primeiro_erro(ErroDeHardware tipo, const FontesDoRegistro& fontes);

}  // namespace veltrim::linux_os
