// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <string>

#include "platform/erros_hardware.h"
#include "platform/processos.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

namespace {

// The system's own PowerShell: a bare name would also find a file of that name in the current
// folder.
std::string caminho_do_powershell() {
    wchar_t pasta[MAX_PATH];
    const UINT n = GetSystemDirectoryW(pasta, MAX_PATH);
    const std::wstring sistema =
        n > 0 && n < MAX_PATH ? std::wstring(pasta, n) : L"C:\\Windows\\System32";
    return windows_os::para_utf8(sistema + L"\\WindowsPowerShell\\v1.0\\powershell.exe");
}

}  // namespace

Result<std::string> primeiro_erro_de_hardware(ErroDeHardware tipo) {
    const auto pipeline =
        tipo == ErroDeHardware::memoria ? PIPELINE_ERROS_DE_MEMORIA : PIPELINE_ERROS_DE_CPU;
    auto powershell =
        executar_processo(caminho_do_powershell(), {"-Command", std::string(pipeline)},
                          {.sem_janela = true, .prazo = std::nullopt});
    if (!powershell) return powershell.falha();
    if (!terminou_bem(powershell.valor()))
        return Failure{"o PowerShell " + descrever_termino(powershell.valor())};
    return std::move(powershell.valor().saida);
}

}  // namespace veltrim
