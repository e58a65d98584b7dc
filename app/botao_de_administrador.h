// SPDX-License-Identifier: GPL-3.0-or-later
// The disk card's button that reads the disks once as administrator, for disks the SMART tool
// lacked the rights for.
#pragma once

#include "core/tarefas.h"

namespace veltrim {

class JanelaPrincipal;

// Shows the button in the disk card (made the first time). Pressed, it is disabled while the
// disks are read and checked again on a background thread; then it goes while no disk lacks the
// rights, and a failure is shown in a window-modal message. On the UI thread; `servicos` outlives
// the window.
void oferecer_leitura_como_administrador(JanelaPrincipal& root, const Servicos& servicos);

}  // namespace veltrim
