// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tela_principal.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/empacotamento.h"
#include "app/janela_principal.h"
#include "app/recursos.h"
#include "app/rolagem.h"
#include "app/rotulo_quebravel.h"
#include "app/tema.h"
#include "app/texto_emoji.h"
#include "drivers/janela_drivers.h"
#include "peripherals/cartao_conectividade.h"

namespace veltrim {

namespace {

QString qtexto(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Screen readers name a status label by its card and read its text as the description, which
// follows every text that definir_texto gives the label (it keeps the plain text in the
// label's "texto" property).
class DescricaoDoStatus final : public QObject {
  public:
    explicit DescricaoDoStatus(QLabel* status) : QObject(status) {
        status->installEventFilter(this);
    }
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(evento)->propertyName() == "texto") {
            auto* status = static_cast<QLabel*>(alvo);
            status->setAccessibleDescription(texto_do_rotulo(status));
        }
        return false;
    }
};

QFrame* main_frame_de(JanelaPrincipal& root) { return root.findChild<QFrame*>("main_frame"); }

void construir_rolagem(JanelaPrincipal& root) {
    auto* central_frame = new QFrame(&root);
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
    auto* main_frame = new QFrame(canvas_window);
    main_frame->setObjectName("main_frame");
    layout_vertical(main_frame);
    janela_layout->addWidget(main_frame, 0, Qt::AlignTop);
    janela_layout->addStretch(1);
    canvas->setWidgetResizable(true);
    canvas->setWidget(canvas_window);

    qApp->installEventFilter(new RolagemDaPagina(canvas));
    root.layout_raiz()->addWidget(central_frame, 1);
}

void mostrar_logo(JanelaPrincipal& root) {
    auto* main_frame = main_frame_de(root);
    root.logo = QPixmap(qtexto(resource_path("logo.png")));
    auto* logo = new QLabel(main_frame);
    logo->setObjectName("logo");
    logo->setPixmap(root.logo);
    logo->setAlignment(Qt::AlignHCenter);
    definir_estilo(logo, "secondary");
    empacotar(main_frame, logo, 0, 20);
    root.setWindowIcon(QIcon(qtexto(resource_path("logo.ico"))));
}

template <std::size_t N>
void construir_grupo(JanelaPrincipal& root, const char* nome,
                     const std::array<Cartao, N>& cartoes) {
    auto* main_frame = main_frame_de(root);
    auto* grupo = new QFrame(main_frame);
    grupo->setObjectName(nome);
    layout_vertical(grupo);
    for (const auto& c : cartoes) {
        auto* rotulo = criar_card(grupo, qtexto(c.titulo), c.estilo);
        rotulo->setObjectName(nome_do_rotulo(c.rotulo));
        root.rotulos[c.rotulo] = rotulo;
    }
    empacotar(main_frame, grupo, 0, 10);
}

void botao_de_drivers(JanelaPrincipal& root, const FontesDosDrivers& fontes,
                      const AbrirEndereco& abrir) {
    auto* main_frame = main_frame_de(root);
    auto* botao =
        new QPushButton(QStringLiteral("🖥️ Verificar Atualização de Drivers"), main_frame);
    botao->setObjectName("botao_drivers");
    definir_estilo(botao, "primary");
    QObject::connect(botao, &QPushButton::clicked,
                     [&root, fontes, abrir] { verificar_drivers(root, fontes, abrir); });
    empacotar(main_frame, botao, 0, 5);
}

void botao_de_garantia(JanelaPrincipal& root, const AbrirEndereco& abrir) {
    auto* main_frame = main_frame_de(root);
    auto* botao = new QPushButton(QStringLiteral("📄 Abrir Chamado de Garantia"), main_frame);
    botao->setObjectName("botao_garantia");
    definir_estilo(botao, "warning");
    QObject::connect(botao, &QPushButton::clicked, [abrir] { abrir_chamado(abrir); });
    empacotar(main_frame, botao, 0, 5, 40);
}

}  // namespace

QLabel* criar_card(QWidget* frame, const QString& titulo, std::string_view estilo) {
    const std::string inverso = "inverse-" + std::string(estilo);
    auto* card = new QFrame(frame);
    definir_estilo(card, estilo);
    auto* layout = layout_vertical(card, 15);

    auto* titulo_label = new QLabel(card);
    titulo_label->setFont(QFont("Segoe UI Semibold", 11));
    definir_estilo(titulo_label, inverso);
    definir_texto(titulo_label, titulo);
    layout->addWidget(titulo_label, 0, Qt::AlignLeft);
    layout->addSpacing(5);

    // Full width and wrapping: a long line (a disk's mount point, an error's description) breaks
    // within the card instead of widening the page past the window at large scale factors.
    auto* status = new RotuloQuebravel(card);
    status->setFont(QFont("Segoe UI", 10));
    definir_estilo(status, inverso);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status->setAccessibleName(titulo);
    new DescricaoDoStatus(status);
    definir_texto(status, QString());
    layout->addWidget(status);

    empacotar(frame, card, 20, 5);
    return status;
}

void mostrar_tela_principal(JanelaPrincipal& root, const DependenciasDaPagina& dependencias) {
    root.postar([&root] { root.frame_loading->hide(); });
    root.postar([&root] { construir_rolagem(root); });
    root.postar([&root] { mostrar_logo(root); });
    root.postar([&root] { construir_grupo(root, "frame_monitor", CARTOES_DE_USO); });
    root.postar([&root] { construir_grupo(root, "frame_saude", CARTOES_DE_SAUDE); });
    mostrar_conectividade(root, dependencias.perifericos);
    root.postar([&root, fontes = dependencias.drivers, abrir = dependencias.abrir_endereco] {
        botao_de_drivers(root, fontes, abrir);
    });
    root.postar([&root, abrir = dependencias.abrir_endereco] { botao_de_garantia(root, abrir); });
    dependencias.iniciar_atualizacao();
}

}  // namespace veltrim
