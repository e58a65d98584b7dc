// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrim {

// The sound libraries under PortAudio report every device they cannot open on standard error;
// a diagnosis that finds no sound card must not print that. Routes their messages nowhere.
void silenciar_bibliotecas_de_audio();

}  // namespace veltrim
