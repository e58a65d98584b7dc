// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QLabel;
class QWidget;

namespace veltrim {

class JanelaPrincipal;

// Builds the main page in place of the loading panel, through operations posted to the UI
// thread, then calls `iniciar_atualizacao` to start the background jobs. Any thread.
void mostrar_tela_principal(JanelaPrincipal& root,
                            const std::function<void()>& iniciar_atualizacao);

// One card at the bottom of `frame`: a themed frame with a title and an empty status label,
// which it returns. On the UI thread.
QLabel* criar_card(QWidget* frame, const QString& titulo, std::string_view estilo = "info-card");

}  // namespace veltrim
