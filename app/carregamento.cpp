// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/carregamento.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/janela_principal.h"
#include "app/tela_principal.h"
#include "app/texto_emoji.h"
#include "platform/com.h"

namespace veltrim {

void construir_frame_loading(JanelaPrincipal& root) {
    root.frame_loading = new QFrame(&root);
    root.frame_loading->setObjectName("frame_loading");
    auto* layout = new QVBoxLayout(root.frame_loading);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    auto* titulo = new QLabel(root.frame_loading);
    QFont fonte("Segoe UI", 14);
    fonte.setBold(true);
    titulo->setFont(fonte);
    definir_texto(titulo, QStringLiteral("🔍 Executando diagnóstico inicial..."));
    layout->addSpacing(20);
    layout->addWidget(titulo, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    root.barra = new QProgressBar(root.frame_loading);
    root.barra->setObjectName("barra");
    root.barra->setRange(0, 100);
    root.barra->setValue(0);
    root.barra->setTextVisible(false);
    root.barra->setFixedWidth(400);
    layout->addSpacing(20);
    layout->addWidget(root.barra, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    root.layout_raiz()->addWidget(root.frame_loading, 1, Qt::AlignCenter);
}

void carregar_com_loading(JanelaPrincipal& root, const Dormir& dormir,
                          const DependenciasDaPagina& dependencias) {
    inicializar_com();
    for (int i = 0; i <= 100; ++i) {
        root.postar([&root, i] {
            root.barra->setValue(i);
            root.barra->repaint();
        });
        dormir(std::chrono::milliseconds(50));
    }
    if (root.fechada()) return;
    mostrar_tela_principal(root, dependencias);
}

}  // namespace veltrim
