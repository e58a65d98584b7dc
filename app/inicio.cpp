// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inicio.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <thread>

#include "app/botao_de_administrador.h"
#include "app/carregamento.h"
#include "app/icone.h"
#include "app/janela_principal.h"
#include "app/tema.h"
#include "core/globais.h"
#include "core/tarefas.h"

namespace veltrim {

namespace {

int falha_de_inicio(const QString& mensagem) {
    QMessageBox::critical(nullptr, QStringLiteral("Veltrim - Diagnóstico do Sistema"), mensagem);
    return 1;
}

}  // namespace

int executar(QApplication& app) {
    // Qt's image conversions and scaling run on its shared pool, whose threads would otherwise
    // wait half a minute after each burst before they exit.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
    // Only the icon file's header is read before the window shows: decoding its seven sizes would
    // hold the window back for milliseconds, so that waits until the window is on its way. Finding
    // and loading the image plugin for that header takes a few milliseconds too, so it runs beside
    // the theme, the memory modules and the window's making.
    bool icone_legivel = false;
    std::jthread leitura_do_icone(
        [&icone_legivel] { icone_legivel = QImageReader(caminho_do_icone()).canRead(); });
    aplicar_tema(app);
    // The memory modules are read before any panel is shown.
    if (const auto falha = fixar_valores_do_programa()) {
        return falha_de_inicio(QStringLiteral("Não foi possível ler os módulos de memória: ") +
                               QString::fromStdString(falha->descricao));
    }
    // Never deleted: detached jobs may still refer to it until the process ends.
    auto* root = new JanelaPrincipal;

    leitura_do_icone.join();
    if (!icone_legivel) {
        return falha_de_inicio(QStringLiteral("Não foi possível carregar o ícone do programa: ") +
                               caminho_do_icone());
    }

    root->pagina().construir_frame_loading();
    root->show();
    // Before the event loop runs, so the first paint already has the title.
    root->pagina().titular_frame_loading();
    QTimer::singleShot(0, root, [root] { root->setWindowIcon(icone_do_programa()); });

    static auto metricas = criar_metricas();
    // Kept for the process: the disk card's button reads it after the jobs have started.
    static const Servicos servicos = servicos_do_sistema(*metricas, SMARTCTL_PATH, RAM_SPEEDS);
    std::thread([root] {
        const DependenciasDaPagina dependencias{
            fontes_do_sistema(), fontes_dos_drivers_do_sistema(), abrir_no_navegador, [root] {
                iniciar_atualizacao(
                    servicos, textos_da_janela(*root), estados_da_janela(*root), [root] {
                        root->postar(
                            [root] { oferecer_leitura_como_administrador(*root, servicos); });
                    });
            }};
        carregar_com_loading(*root, servicos.dormir, dependencias);
    }).detach();
    return app.exec();
}

}  // namespace veltrim
