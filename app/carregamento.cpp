// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/carregamento.h"

#include "app/janela_principal.h"

namespace veltrim {

void carregar_com_loading(JanelaPrincipal& root, const Dormir& dormir,
                          const DependenciasDaPagina& dependencias) {
    for (int i = 0; i <= 100; ++i) {
        root.postar([&root, i] { root.pagina().avancar_barra(i); });
        dormir(std::chrono::milliseconds(50));
    }
    if (root.fechada()) return;
    mostrar_tela_principal(root, dependencias);
}

}  // namespace veltrim
