// SPDX-License-Identifier: GPL-3.0-or-later
// What the audio reader program prints for the window and the report: one line per device, in
// the sound library's order, or one line with the reason it found none; then "fim", so an answer
// cut short by a crash is never taken for a short list.
//
//   dispositivo<TAB>{entradas}<TAB>{saidas}[<TAB>{nome}]   (no name field: the device has none)
//   falha<TAB>{descricao}
//   fim
//
// In names and descriptions, the backslash and the control characters U+0000 to U+001F and U+007F
// are written \xHH (two lower-case hex digits); everything else is UTF-8 as it is. Every line
// ends with LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/result.h"

namespace veltrim {

std::string escrever_dispositivos_de_audio(const Result<std::vector<DispositivoDeAudio>>& lista);

// Exactly what escrever_dispositivos_de_audio writes, and nothing else: any other text is a
// failure that names the line it could not read.
Result<std::vector<DispositivoDeAudio>> ler_dispositivos_de_audio(std::string_view saida);

}  // namespace veltrim
