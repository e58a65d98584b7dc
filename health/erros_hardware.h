// SPDX-License-Identifier: GPL-3.0-or-later
// The processor and memory health cards: hardware errors recorded in the system log.
#pragma once

#include <functional>
#include <string>

#include "platform/erros_hardware.h"

namespace veltrim {

// How a check asks the log: the platform's question, or a fake in tests.
using ConsultaDeErros = std::function<Result<std::string>(ErroDeHardware)>;

std::string verificar_erros_de_cpu(const ConsultaDeErros& consultar);
std::string verificar_erros_de_memoria(const ConsultaDeErros& consultar);

}  // namespace veltrim
