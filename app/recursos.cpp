// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recursos.h"

#include <system_error>

#include "platform/programa.h"

namespace veltrim {

namespace fs = std::filesystem;

fs::path pasta_de_recursos(const fs::path& pasta_do_executavel) {
    if (pasta_do_executavel.empty()) return {};
    std::error_code erro;
    auto pasta = pasta_do_executavel.parent_path() / "share" / "veltrim";
    if (!fs::is_directory(pasta, erro)) return {};
    return pasta;
}

std::string resource_path(const std::string& relative_path) {
    auto pasta = pasta_de_recursos(pasta_do_executavel());
    if (pasta.empty()) {
        std::error_code erro;
        pasta = fs::absolute(".", erro);
    }
    return (pasta / relative_path).string();
}

std::string caminho_do_smartctl(const fs::path& pasta_de_recursos) {
    std::error_code erro;
    if (!pasta_de_recursos.empty()) {
        auto proprio = pasta_de_recursos / "smartctl";
        if (fs::is_regular_file(proprio, erro)) return proprio.string();
    }
    return "/usr/sbin/smartctl";
}

}  // namespace veltrim
