// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/leitura_como_administrador.h"

namespace veltrim {

bool leitura_como_administrador_disponivel() { return false; }

Result<bool> ler_discos_como_administrador() {
    return Failure{"cada verificação dos discos já pede a autorização pelo polkit"};
}

}  // namespace veltrim
