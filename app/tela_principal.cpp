// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tela_principal.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "app/icone.h"
#include "app/janela_drivers.h"
#include "app/janela_principal.h"
#include "core/recursos.h"

namespace veltrim {

namespace {

QString caminho_do_recurso(const char* nome) { return QString::fromStdString(resource_path(nome)); }

void mostrar_logo(JanelaPrincipal& root) {
    root.pagina().mostrar_logo(pixmap_de_png(caminho_do_recurso("logo.png")));
    root.setWindowIcon(icone_do_programa());
}

void botao_de_drivers(JanelaPrincipal& root, const FontesDosDrivers& fontes,
                      const AbrirEndereco& abrir) {
    auto* botao = root.pagina().adicionar_botao(
        QStringLiteral("🖥️ Verificar Atualização de Drivers"), "primary", 5);
    botao->setObjectName("botao_drivers");
    QObject::connect(botao, &QPushButton::clicked,
                     [&root, fontes, abrir] { verificar_drivers(root, fontes, abrir); });
}

void botao_de_garantia(JanelaPrincipal& root, const AbrirEndereco& abrir) {
    auto* botao =
        root.pagina().adicionar_botao(QStringLiteral("📄 Abrir Chamado de Garantia"), "warning", 40);
    botao->setObjectName("botao_garantia");
    QObject::connect(botao, &QPushButton::clicked, [&root, abrir] { abrir_chamado(abrir, &root); });
}

}  // namespace

void mostrar_tela_principal(JanelaPrincipal& root, const DependenciasDaPagina& dependencias) {
    root.postar([&root] { root.pagina().esconder_loading(); });
    root.postar([&root] { root.pagina().construir_rolagem(); });
    root.postar([&root] { mostrar_logo(root); });
    root.postar([&root] { root.pagina().adicionar_grupo("frame_monitor", CARTOES_DE_USO); });
    root.postar([&root] { root.pagina().adicionar_grupo("frame_saude", CARTOES_DE_SAUDE); });
    // The card's queries run here, on the loader's thread, before the buttons appear.
    auto linhas = linhas_de_conectividade(dependencias.perifericos);
    root.postar(
        [&root, linhas = std::move(linhas)] { root.pagina().adicionar_conectividade(linhas); });
    root.postar([&root, fontes = dependencias.drivers, abrir = dependencias.abrir_endereco] {
        botao_de_drivers(root, fontes, abrir);
    });
    root.postar([&root, abrir = dependencias.abrir_endereco] { botao_de_garantia(root, abrir); });
    dependencias.iniciar_atualizacao();
}

}  // namespace veltrim
