// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/verificacao.h"

namespace veltrim {

FontesDosDrivers fontes_dos_drivers_do_sistema() {
    return {enumerar_drivers_assinados, buscar_atualizacoes_de_drivers};
}

}  // namespace veltrim
