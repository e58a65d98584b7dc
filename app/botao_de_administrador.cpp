// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/botao_de_administrador.h"

#include <QMessageBox>
#include <QPushButton>
#include <thread>

#include "app/janela_principal.h"

namespace veltrim {

namespace {

// Window-modal, so the window behind it goes on updating.
void avisar_falha(JanelaPrincipal& root, const std::string& texto) {
    auto* aviso =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Veltrim - Diagnóstico do Sistema"),
                        QString::fromStdString(texto), QMessageBox::Ok, &root);
    aviso->setObjectName("leitura_como_administrador_falhou");
    aviso->setAttribute(Qt::WA_DeleteOnClose);
    aviso->open();
}

void ler(JanelaPrincipal& root, const Servicos& servicos, QPushButton* botao) {
    botao->setEnabled(false);
    std::thread([&root, &servicos, botao] {
        auto releitura =
            reler_como_administrador(servicos, textos_da_janela(root), estados_da_janela(root));
        root.postar([&root, botao, releitura = std::move(releitura)] {
            botao->setEnabled(true);
            botao->setVisible(releitura.ainda_oferecida);
            if (releitura.falha) avisar_falha(root, *releitura.falha);
        });
    }).detach();
}

}  // namespace

void oferecer_leitura_como_administrador(JanelaPrincipal& root, const Servicos& servicos) {
    auto* botao = root.findChild<QPushButton*>("botao_administrador");
    if (!botao) {
        botao = root.pagina().adicionar_botao_no_cartao(
            Rotulo::saude_do_disco,
            QString::fromUtf8(TEXTO_DO_BOTAO_DE_ADMINISTRADOR.data(),
                              TEXTO_DO_BOTAO_DE_ADMINISTRADOR.size()),
            "primary");
        if (!botao) return;
        botao->setObjectName("botao_administrador");
        QObject::connect(botao, &QPushButton::clicked,
                         [&root, &servicos, botao] { ler(root, servicos, botao); });
    }
    botao->setVisible(true);
}

}  // namespace veltrim
