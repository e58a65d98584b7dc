// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <string>

#include "platform/programa.h"

namespace veltrim {

std::filesystem::path pasta_do_executavel() {
    // The path can be longer than MAX_PATH, up to the system's limit of 32767 characters; a full
    // buffer means it was cut, so try a larger one.
    for (std::wstring caminho(MAX_PATH, L'\0'); caminho.size() <= 65536;
         caminho.resize(caminho.size() * 2)) {
        const DWORD n =
            GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0) return {};
        if (n < caminho.size()) {
            caminho.resize(n);
            return std::filesystem::path(caminho).parent_path();
        }
    }
    return {};
}

std::filesystem::path pasta_dos_programas() { return pasta_do_executavel(); }

std::filesystem::path recursos_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel) {
    return pasta_do_executavel;
}

std::filesystem::path leitor_de_audio_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel) {
    return pasta_do_executavel / "veltrim-audio.exe";
}

void um_heap_para_todas_as_threads() {}

}  // namespace veltrim
