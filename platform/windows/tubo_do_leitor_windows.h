// SPDX-License-Identifier: GPL-3.0-or-later
// The caller's end of the named pipe that the elevated reader answers through. The caller makes
// it, as the first and only instance of a name with a random part, that only an elevated process
// may open, and reads from it only what the process it started writes.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/result.h"
#include "platform/windows/handle_windows.h"

namespace veltrim::windows_os {

// PREFIXO_DO_TUBO and 16 bytes from the system's random source, as nome_de_tubo_valido takes.
Result<std::string> nome_de_tubo_novo();

// The pipe `nome`, for reading with overlapped calls, for one local client. Its access list lets
// only the Administrators write to it: the elevated reader, whoever's password raised it, and no
// unraised process of the user's session, which could otherwise take the one instance first.
Result<Handle> criar_tubo_do_leitor(const std::string& nome);

// Waits until `processo` opens `tubo`, then reads until it closes its end: the whole answer, of at
// most LIMITE_DA_SAIDA bytes. A client that is another process is refused; a process that ends
// without opening it, or a `prazo` that passes first, ends the wait.
Result<std::string> receber_do_leitor(HANDLE tubo, HANDLE processo,
                                      std::chrono::milliseconds prazo);

}  // namespace veltrim::windows_os
