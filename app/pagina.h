// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows: the loading panel, then the main page. It owns the widgets that the
// loader and the jobs write into, and builds the page piece by piece as it is asked. Every
// operation on the UI thread.
#pragma once

#include <QPixmap>
#include <QString>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cartoes/cartoes.h"
#include "cartoes/estado.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace veltrim {

class Pagina {
  public:
    // Fills `janela`, which it gives a layout of its own.
    explicit Pagina(QWidget& janela);
    Pagina(const Pagina&) = delete;
    Pagina& operator=(const Pagina&) = delete;

    // The loading panel, centred, with its bar at 0; then the bar's steps, each repainted at once.
    // Its title comes with titular_frame_loading: laying out the bold font and the emoji loads
    // both fonts, which the window can do once it has been asked to show.
    void construir_frame_loading();
    void titular_frame_loading();
    void avancar_barra(int valor);

    // The loading panel leaves the layout but stays; the empty scrollable page takes its place.
    void esconder_loading();
    void construir_rolagem();

    // The page's rows, each added at the bottom.
    void mostrar_logo(QPixmap logo);
    void adicionar_grupo(const char* nome, std::span<const Cartao> cartoes);
    void adicionar_conectividade(const std::vector<std::string>& linhas);
    // Full width, 5 pixels above and `abaixo` below.
    QPushButton* adicionar_botao(const QString& texto, std::string_view estilo, int abaixo);

    // A button under a card's status, full width, 10 pixels below it; nothing before the cards
    // exist.
    QPushButton* adicionar_botao_no_cartao(Rotulo rotulo, const QString& texto,
                                           std::string_view estilo);

    // A card's status text; nothing before the cards exist.
    void definir_texto(Rotulo rotulo, const QString& texto);
    // A health card's colour once its check has ended, by the check's conclusion.
    void definir_estado(Rotulo rotulo, Estado estado);

  private:
    QWidget& janela_;
    QVBoxLayout* layout_;
    QFrame* frame_loading_ = nullptr;
    QLabel* titulo_loading_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QFrame* main_frame_ = nullptr;
    QPixmap logo_;  // kept for as long as the window lives, while the page shows it
    std::map<Rotulo, QLabel*> rotulos_;
};

}  // namespace veltrim
