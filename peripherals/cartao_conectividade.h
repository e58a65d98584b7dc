// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "peripherals/conectividade.h"

namespace veltrim {

class JanelaPrincipal;

// Asks every source (on the calling thread, the loader's), then has the card built at the bottom
// of the page's main_frame on the UI thread.
void mostrar_conectividade(JanelaPrincipal& root, const FontesDePerifericos& fontes);

}  // namespace veltrim
