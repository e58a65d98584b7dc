// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace veltrim {

// Folder of the running program's executable, or empty when the system cannot tell.
std::filesystem::path pasta_do_executavel();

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

// The SMART tool's file name among the resources.
std::string nome_do_smartctl();

// The system's own SMART tool, for when the resources lack one; empty where the system has none.
std::string smartctl_do_sistema();

// The SMART tool's option that lists the disks with the type to ask each one as. On Linux the
// plain scan does not open the devices and names every SATA disk a SCSI one, whose SCSI answer
// holds no model and no verdict; only opening them finds the ATA layer.
std::string opcao_do_scan();

}  // namespace veltrim
