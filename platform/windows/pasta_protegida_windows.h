// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file or folder is one that only the system and the administrators may change: the
// program starts nothing elevated from anywhere else, since a standard user's process could have
// put its own program there to be raised by the prompt the user accepts for this one.
#pragma once

#include <windows.h>

#include <filesystem>

namespace veltrim::windows_os {

// The owner and every access-allowed entry that applies to the object itself and grants a right
// to change it (write or append, add or delete within it, delete it, change its access list or
// owner) belong to SYSTEM, the Administrators or the system's installer service. No access
// list, or none that can be read, is not.
bool so_administradores_mudam(PSECURITY_DESCRIPTOR descritor);

// The same, of what is at `caminho`.
bool so_administradores_mudam(const std::filesystem::path& caminho);

}  // namespace veltrim::windows_os
