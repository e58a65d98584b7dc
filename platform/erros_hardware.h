// SPDX-License-Identifier: GPL-3.0-or-later
// Hardware errors in the system log: the firmware's error records for the processor and memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace veltrim {

enum class ErroDeHardware { processador, memoria };

// The text of one logged hardware error of that kind, or empty text when the log holds none.
Result<std::string> primeiro_erro_de_hardware(ErroDeHardware tipo);

// On Windows the question is these PowerShell pipelines over the System event log, run as
// `powershell -Command <pipeline>`: any output means an error was found. The level is compared by
// number (2 is "Error"): its display name is translated, "Erro" on a Portuguese system.
inline constexpr std::string_view PIPELINE_ERROS_DE_CPU =
    R"(Get-WinEvent -LogName System | Where-Object {$_.ProviderName -eq "Microsoft-Windows-WHEA-Logger" -and $_.Level -eq 2} | Select-Object -First 1)";
inline constexpr std::string_view PIPELINE_ERROS_DE_MEMORIA =
    R"(Get-WinEvent -LogName System | Where-Object {$_.ProviderName -eq "Microsoft-Windows-WHEA-Logger" -and $_.Level -eq 2 -and $_.Message -match "memory"} | Select-Object -First 1)";

}  // namespace veltrim
