// SPDX-License-Identifier: GPL-3.0-or-later
// The program's text on its standard output and standard error.
#pragma once

#include <string_view>

namespace veltrim {

// Writes UTF-8 text and flushes it. A console gets the characters themselves (a Windows console
// would read the bytes in its own code page, 850 on a Portuguese system); a file or a pipe gets
// the UTF-8 bytes. False when not all of it was written; errno then says why, when the system
// told.
bool escrever_na_saida(std::string_view texto);
bool escrever_nos_erros(std::string_view texto);

}  // namespace veltrim
