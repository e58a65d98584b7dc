// SPDX-License-Identifier: GPL-3.0-or-later
#include <system_error>

#include "platform/programa.h"

namespace veltrim {

std::filesystem::path pasta_do_executavel() {
    std::error_code erro;
    auto executavel = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro) return {};
    return executavel.parent_path();
}

}  // namespace veltrim
