// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>

#include "app/cartoes.h"
#include "app/tarefas.h"

class QFrame;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace veltrim {

// The main window, `root`: it holds the loading panel, then the main page, and the program-wide
// status labels. Closing it ends the program.
class JanelaPrincipal final : public QWidget {
  public:
    JanelaPrincipal();

    QVBoxLayout* layout_raiz() const { return layout_; }
    QFrame* frame_loading = nullptr;
    QProgressBar* barra = nullptr;
    QPixmap logo;  // kept here for as long as the window lives, while the page shows it
    std::map<Rotulo, QLabel*> rotulos;

    // Any thread: runs `operacao` on the UI thread unless the window has been closed by then.
    void postar(std::function<void()> operacao);
    // Any thread.
    bool fechada() const { return fechada_; }

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    QVBoxLayout* layout_;
    std::atomic<bool> fechada_{false};
};

// Sets card texts asked for by any thread, through the window's UI-thread posting.
DefinirTexto textos_da_janela(JanelaPrincipal& root);

}  // namespace veltrim
