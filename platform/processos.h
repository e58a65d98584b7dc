// SPDX-License-Identifier: GPL-3.0-or-later
// Running another program: an argument list, never a shell; its standard output captured as
// text, its standard error discarded; waited for with no time limit.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace veltrim {

struct OpcoesDeProcesso {
    // Windows: start console programs without showing a console window. Other systems have no
    // such window and ignore it.
    bool sem_janela = false;
};

struct ProcessoConcluido {
    int status = 0;     // exit status, when the program exited
    int sinal = 0;      // the signal that ended it, or 0 when it exited
    std::string saida;  // standard output as UTF-8 (invalid bytes replaced), lines ended by LF
};

// Exited by itself with status 0.
bool terminou_bem(const ProcessoConcluido& p);

// The failure is "could not be started", with the reason (missing, not executable, no
// permission). A program that ran and failed is a ProcessoConcluido: its status says how.
Result<ProcessoConcluido> executar_processo(const std::string& programa,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes = {});

// "terminou com status N" / "foi interrompido pelo sinal N", for failure texts.
std::string descrever_termino(const ProcessoConcluido& p);

}  // namespace veltrim
