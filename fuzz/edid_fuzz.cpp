// SPDX-License-Identifier: GPL-3.0-or-later
// A monitor's EDID, as sys/class/drm/*/edid gives it.
#include "alvo.h"
#include "platform/formatos/edid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto nome = nome_do_edid({dados, tamanho});
    if (!nome) return 0;
    fuzz::exigir(tamanho >= 128, "só um bloco base inteiro dá nome");
    fuzz::exigir(!nome->empty(), "o nome não é vazio");
    fuzz::exigir(fuzz::texto_exibivel(*nome), "o nome é texto exibível");
    return 0;
}
