// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace veltrim {

// Folder of the running program's executable, or empty when the system cannot tell.
std::filesystem::path pasta_do_executavel();

// The folder of the install's programs that the running one belongs to: on Linux bin/, which is
// the executable's own folder for the programs and the bin/ beside libexec/veltrim/ for a helper
// that sits there; on Windows the executable's folder. Empty when the system cannot tell.
std::filesystem::path pasta_dos_programas();

// Where the program keeps its resource files, for an executable in `pasta_do_executavel`: on
// Linux share/veltrim beside its bin/ folder (the install tree and the build tree both have one),
// on Windows that folder itself, into which the program's package unpacks. Not checked.
std::filesystem::path recursos_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel);

// The audio reader program for an executable in `pasta_do_executavel`: on Linux
// libexec/veltrim/veltrim-audio (the build's helper folder) beside its bin/ folder, off the users'
// command path as a helper no one runs by hand (the build tree has one too); on Windows
// veltrim-audio.exe in that folder itself. Not checked.
std::filesystem::path leitor_de_audio_junto_ao_executavel(
    const std::filesystem::path& pasta_do_executavel);

// For a program whose threads come and go (the window's loading, checks and usage loop): one heap
// for all of them, so the pages a finished thread freed serve the next allocations. On Linux each
// thread would otherwise get a heap of its own from the C library, whose freed pages stay
// resident; Windows threads already share the process heap.
void um_heap_para_todas_as_threads();

}  // namespace veltrim
