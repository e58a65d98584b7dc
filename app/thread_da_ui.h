// SPDX-License-Identifier: GPL-3.0-or-later
// The one way background code reaches widgets: it asks for an operation, and the UI thread
// carries it out. Operations asked for by one thread run in the order asked.
#pragma once

#include <functional>

class QObject;

namespace veltrim {

// Runs `operacao` on the thread of `contexto` (a widget: the UI thread); dropped if `contexto` is
// destroyed before its turn comes.
void postar_na_ui(QObject* contexto, std::function<void()> operacao);

}  // namespace veltrim
