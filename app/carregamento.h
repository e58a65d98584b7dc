// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/tela_principal.h"
#include "monitor/uso.h"

namespace veltrim {

class JanelaPrincipal;

// The loader job, on its own thread, once the window's loading panel exists: fills the bar in
// 101 steps of `dormir(50 ms)`, each repainted at once, then builds the main page, unless the
// window closed meanwhile.
void carregar_com_loading(JanelaPrincipal& root, const Dormir& dormir,
                          const DependenciasDaPagina& dependencias);

}  // namespace veltrim
