// SPDX-License-Identifier: GPL-3.0-or-later
// The system's error numbers told in Portuguese: what went wrong and what the user can do, then
// the system's own words in parentheses.
#pragma once

#include <string>

namespace veltrim::linux_os {

// For a program that could not be started: a missing program is to be installed, one that may
// not be run is to be reinstalled; any other number as mensagem_do_sistema tells it.
std::string mensagem_ao_iniciar(int erro);

}  // namespace veltrim::linux_os
