// SPDX-License-Identifier: GPL-3.0-or-later
// The driver window: one per press of the main page's button, filled by its own job.
#pragma once

#include "app/suporte.h"
#include "drivers/verificacao.h"

namespace veltrim {

class JanelaPrincipal;

// Starts the job `task` on its own detached thread and returns at once. On the UI thread.
void verificar_drivers(JanelaPrincipal& root, const FontesDosDrivers& fontes,
                       const AbrirEndereco& abrir);

// The job: creates the window and walks its table through the waiting rows to the result.
// Every widget operation goes to the UI thread in order; once the window is closed, they do
// nothing.
void task(JanelaPrincipal& root, const FontesDosDrivers& fontes, const AbrirEndereco& abrir);

}  // namespace veltrim
