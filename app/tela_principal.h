// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "app/suporte.h"
#include "drivers/verificacao.h"
#include "peripherals/conectividade.h"

namespace veltrim {

class JanelaPrincipal;

// What the page asks of the system while it is built, and how it starts the background jobs.
struct DependenciasDaPagina {
    FontesDePerifericos perifericos;
    FontesDosDrivers drivers;
    AbrirEndereco abrir_endereco;
    std::function<void()> iniciar_atualizacao;
};

// Builds the main page in place of the loading panel, through operations posted to the UI
// thread; the peripheral queries run on the calling thread meanwhile. Then starts the
// background jobs. Any thread but the UI's.
void mostrar_tela_principal(JanelaPrincipal& root, const DependenciasDaPagina& dependencias);

}  // namespace veltrim
