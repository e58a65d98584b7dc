// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pagina.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/cartao.h"
#include "app/cartao_conectividade.h"
#include "app/empacotamento.h"
#include "app/rolagem.h"
#include "app/tema.h"
#include "app/texto_emoji.h"
#include "cartoes/nome_do_objeto.h"

namespace veltrim {

namespace {

QString qtexto(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

Pagina::Pagina(QWidget& janela) : janela_(janela), layout_(new QVBoxLayout(&janela)) {
    layout_->setContentsMargins(0, 0, 0, 0);
}

void Pagina::construir_frame_loading() {
    frame_loading_ = new QFrame(&janela_);
    frame_loading_->setObjectName("frame_loading");
    auto* layout = new QVBoxLayout(frame_loading_);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    titulo_loading_ = new QLabel(frame_loading_);
    layout->addSpacing(20);
    layout->addWidget(titulo_loading_, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    barra_ = new QProgressBar(frame_loading_);
    barra_->setObjectName("barra");
    barra_->setRange(0, 100);
    barra_->setValue(0);
    barra_->setTextVisible(false);
    barra_->setFixedWidth(400);
    layout->addSpacing(20);
    layout->addWidget(barra_, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    layout_->addWidget(frame_loading_, 1, Qt::AlignCenter);
}

void Pagina::titular_frame_loading() {
    QFont fonte("Segoe UI", 14);
    fonte.setBold(true);
    titulo_loading_->setFont(fonte);
    veltrim::definir_texto(titulo_loading_, QStringLiteral("🔍 Executando diagnóstico inicial..."));
}

void Pagina::avancar_barra(int valor) {
    barra_->setValue(valor);
    barra_->repaint();
}

void Pagina::esconder_loading() { frame_loading_->hide(); }

void Pagina::construir_rolagem() {
    auto* central_frame = new QFrame(&janela_);
    central_frame->setObjectName("central_frame");
    auto* layout = new QHBoxLayout(central_frame);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* canvas = new QScrollArea(central_frame);
    canvas->setObjectName("canvas");
    canvas->setFrameShape(QFrame::NoFrame);
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    canvas->verticalScrollBar()->setObjectName("scrollbar");
    layout->addWidget(canvas);

    // canvas_window holds main_frame at its top-left corner. A resizable scroll-area widget does
    // what expandir_largura and atualizar_scroll ask: it takes the canvas's width at every
    // resize, and its height, hence the scroll range, from the content at every change.
    auto* canvas_window = new QWidget;
    canvas_window->setObjectName("canvas_window");
    auto* janela_layout = layout_vertical(canvas_window);
    main_frame_ = new QFrame(canvas_window);
    main_frame_->setObjectName("main_frame");
    layout_vertical(main_frame_);
    janela_layout->addWidget(main_frame_, 0, Qt::AlignTop);
    janela_layout->addStretch(1);
    canvas->setWidgetResizable(true);
    canvas->setWidget(canvas_window);

    qApp->installEventFilter(new RolagemDaPagina(canvas));
    layout_->addWidget(central_frame, 1);
}

void Pagina::mostrar_logo(QPixmap logo) {
    logo_ = std::move(logo);
    auto* rotulo = new QLabel(main_frame_);
    rotulo->setObjectName("logo");
    rotulo->setPixmap(logo_);
    rotulo->setAlignment(Qt::AlignHCenter);
    definir_estilo(rotulo, "secondary");
    empacotar(main_frame_, rotulo, 0, 20);
}

void Pagina::adicionar_grupo(const char* nome, std::span<const Cartao> cartoes) {
    auto* grupo = new QFrame(main_frame_);
    grupo->setObjectName(nome);
    layout_vertical(grupo);
    for (const auto& c : cartoes) {
        auto* rotulo = criar_card(grupo, qtexto(c.titulo), c.estilo);
        rotulo->setObjectName(nome_do_objeto(c.rotulo));
        rotulos_[c.rotulo] = rotulo;
    }
    empacotar(main_frame_, grupo, 0, 10);
}

void Pagina::adicionar_conectividade(const std::vector<std::string>& linhas) {
    empacotar(main_frame_, criar_cartao_conectividade(main_frame_, linhas), 20, 10);
}

QPushButton* Pagina::adicionar_botao(const QString& texto, std::string_view estilo, int abaixo) {
    auto* botao = new QPushButton(texto, main_frame_);
    definir_estilo(botao, estilo);
    empacotar(main_frame_, botao, 0, 5, abaixo);
    return botao;
}

QPushButton* Pagina::adicionar_botao_no_cartao(Rotulo rotulo, const QString& texto,
                                               std::string_view estilo) {
    const auto r = rotulos_.find(rotulo);
    if (r == rotulos_.end()) return nullptr;
    auto* card = r->second->parentWidget();
    auto* botao = new QPushButton(texto, card);
    definir_estilo(botao, estilo);
    auto* camada = static_cast<QVBoxLayout*>(card->layout());
    camada->addSpacing(10);
    camada->addWidget(botao);
    return botao;
}

void Pagina::definir_texto(Rotulo rotulo, const QString& texto) {
    if (const auto r = rotulos_.find(rotulo); r != rotulos_.end()) definir_status(r->second, texto);
}

void Pagina::definir_estado(Rotulo rotulo, Estado estado) {
    if (const auto r = rotulos_.find(rotulo); r != rotulos_.end())
        colorir_card(r->second, papel_do_estado(estado));
}

}  // namespace veltrim
