// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processos.h"

namespace veltrim {

bool terminou_bem(const ProcessoConcluido& p) { return p.sinal == 0 && p.status == 0; }

Failure saida_grande_demais(const std::string& programa) {
    return {"a saída de " + programa + " passou de " +
            std::to_string(LIMITE_DA_SAIDA / (1024 * 1024)) + " MiB"};
}

Failure sem_resposta(const std::string& programa, std::chrono::seconds prazo) {
    return {programa + " não respondeu em " + std::to_string(prazo.count()) + " s"};
}

}  // namespace veltrim
