// SPDX-License-Identifier: GPL-3.0-or-later
#include "peripherals/conectividade.h"

namespace veltrim {

FontesDePerifericos fontes_do_sistema() {
    return {enumerar_monitores, enumerar_dispositivos_de_audio, enumerar_dispositivos_apontadores,
            enumerar_teclados, enumerar_adaptadores_com_ip};
}

}  // namespace veltrim
