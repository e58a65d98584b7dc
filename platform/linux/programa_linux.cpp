// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>

#include <system_error>

#include "platform/programa.h"

namespace veltrim {

std::filesystem::path pasta_do_executavel() {
    std::error_code erro;
    auto executavel = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro) return {};
    return executavel.parent_path();
}

std::filesystem::path pasta_dos_programas() {
    auto pasta = pasta_do_executavel();
    const std::filesystem::path ajudantes = VELTRIM_PASTA_DOS_AJUDANTES;
    auto acima = pasta;
    for (auto parte = ajudantes.begin(); parte != ajudantes.end() && !acima.empty(); ++parte)
        acima = acima.parent_path();
    if (!acima.empty() && (acima / ajudantes) == pasta) return acima / "bin";
    return pasta;
}

std::filesystem::path recursos_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel) {
    return pasta_do_executavel.parent_path() / "share" / "veltrim";
}

std::filesystem::path leitor_de_audio_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel) {
    return pasta_do_executavel.parent_path() / VELTRIM_PASTA_DOS_AJUDANTES / "veltrim-audio";
}

void um_heap_para_todas_as_threads() { mallopt(M_ARENA_MAX, 1); }

}  // namespace veltrim
