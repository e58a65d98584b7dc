// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inicio.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <thread>

#include "app/carregamento.h"
#include "app/globais.h"
#include "app/janela_principal.h"
#include "app/recursos.h"
#include "app/tarefas.h"
#include "app/tema.h"
#include "platform/com.h"
#include "platform/programa.h"

namespace veltrim {

namespace {

int falha_de_inicio(const QString& mensagem) {
    QMessageBox::critical(nullptr, QStringLiteral("Veltrim - Diagnóstico do Sistema"), mensagem);
    return 1;
}

}  // namespace

int executar(QApplication& app) {
    SMARTCTL_PATH = caminho_do_smartctl(pasta_de_recursos(pasta_do_executavel()));
    aplicar_tema(app);
    // Never deleted: detached jobs may still refer to it until the process ends.
    auto* root = new JanelaPrincipal;

    inicializar_com();
    auto speeds = get_ram_speeds(enumerar_memoria_fisica);
    if (!speeds) {
        return falha_de_inicio(QStringLiteral("Não foi possível ler os módulos de memória: ") +
                               QString::fromStdString(speeds.falha().descricao));
    }
    RAM_SPEEDS = std::move(speeds.valor());

    const auto icone = QString::fromStdString(resource_path("logo.ico"));
    QPixmap imagem(icone);
    if (imagem.isNull()) {
        return falha_de_inicio(QStringLiteral("Não foi possível carregar o ícone do programa: ") +
                               icone);
    }
    root->setWindowIcon(QIcon(icone));

    construir_frame_loading(*root);
    root->show();

    static auto metricas = criar_metricas();
    const Servicos servicos = servicos_do_sistema(*metricas);
    std::thread([root, servicos] {
        const DependenciasDaPagina dependencias{
            fontes_do_sistema(), fontes_dos_drivers_do_sistema(), abrir_no_navegador,
            [root, servicos] { iniciar_atualizacao(servicos, textos_da_janela(*root)); }};
        carregar_com_loading(*root, servicos.dormir, dependencias);
    }).detach();
    return app.exec();
}

}  // namespace veltrim
