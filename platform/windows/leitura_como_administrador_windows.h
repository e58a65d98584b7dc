// SPDX-License-Identifier: GPL-3.0-or-later
// The elevated reading of platform/leitura_como_administrador.h, for a reader at a given place.
#pragma once

#include <filesystem>

#include "platform/result.h"

namespace veltrim::windows_os {

// Whether the reader at `leitor` may be raised: only the system and the administrators can change
// it, the SMART tool beside it, its folder and the folder above (pasta_protegida_windows.h).
bool leitor_protegido(const std::filesystem::path& leitor);

// ler_discos_como_administrador with the reader at `leitor`, which the caller has found protected
// (leitor_protegido).
Result<bool> ler_discos_pelo_leitor(const std::filesystem::path& leitor);

}  // namespace veltrim::windows_os
