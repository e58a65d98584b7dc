// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/janela_drivers.h"

#include <QHeaderView>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>
#include <thread>

#include "app/empacotamento.h"
#include "app/janela_principal.h"
#include "app/recursos.h"
#include "app/tema.h"
#include "platform/com.h"

namespace veltrim {

namespace {

// The job's handle on its window, read and written on the UI thread only.
struct Janela {
    QPointer<QWidget> janela;
    QPointer<QTreeWidget> tree;
};
using JanelaCompartilhada = std::shared_ptr<Janela>;

void criar_janela(JanelaPrincipal& root, Janela& j, const AbrirEndereco& abrir) {
    auto* janela = new QWidget(&root, Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setObjectName("janela");
    janela->setWindowTitle(QStringLiteral("Veltrim - 🔄 Verificação de Drivers"));
    janela->resize(900, 700);
    janela->setWindowIcon(QIcon(QString::fromStdString(resource_path("logo.ico"))));
    layout_vertical(janela);

    auto* tree = new QTreeWidget(janela);
    tree->setObjectName("tree");
    tree->setColumnCount(4);
    tree->setHeaderLabels({"Driver", "Fabricante", "Versão", "Status"});
    tree->setRootIsDecorated(false);
    tree->header()->setStretchLastSection(true);
    tree->setColumnWidth(0, 340);
    tree->setColumnWidth(1, 200);
    tree->setColumnWidth(2, 140);
    empacotar(janela, tree, 10, 10);
    static_cast<QVBoxLayout*>(janela->layout())->setStretch(0, 1);

    auto* baixar = new QPushButton(QStringLiteral("💾 Baixar Drivers"), janela);
    baixar->setObjectName("baixar");
    definir_estilo(baixar, "info");
    QObject::connect(baixar, &QPushButton::clicked, [abrir] { abrir_drivers(abrir); });
    empacotar(janela, baixar, 0, 5, 40);

    janela->show();
    j.janela = janela;
    j.tree = tree;
}

void mostrar_linhas(const Janela& j, const std::vector<LinhaDaTabela>& linhas) {
    if (!j.tree) return;
    j.tree->clear();
    for (const auto& l : linhas) {
        QStringList celulas;
        for (const auto& c : l) celulas << QString::fromStdString(c);
        j.tree->addTopLevelItem(new QTreeWidgetItem(celulas));
        // A status row has only its first cell: let its text run across the empty ones.
        if (l[1].empty() && l[2].empty() && l[3].empty()) {
            j.tree->setFirstColumnSpanned(j.tree->topLevelItemCount() - 1, QModelIndex(), true);
        }
    }
}

// Replaces the table's rows, on the UI thread.
void trocar_linhas(JanelaPrincipal& root, const JanelaCompartilhada& j,
                   std::vector<LinhaDaTabela> linhas) {
    root.postar([j, linhas = std::move(linhas)] { mostrar_linhas(*j, linhas); });
}

}  // namespace

void task(JanelaPrincipal& root, const FontesDosDrivers& fontes, const AbrirEndereco& abrir) {
    inicializar_com();
    auto j = std::make_shared<Janela>();
    root.postar([&root, j, abrir] { criar_janela(root, *j, abrir); });
    trocar_linhas(root, j, {LINHA_CONSULTANDO_TUDO});

    auto drivers = fontes.drivers();
    if (!drivers) {
        trocar_linhas(root, j, {linha_de_erro_dos_drivers(drivers.falha())});
        return;
    }
    const auto lista_final = construir_lista_final(drivers.valor());
    trocar_linhas(root, j, {LINHA_CONSULTANDO_ATUALIZACOES});
    const auto busca = fontes.atualizacoes();
    trocar_linhas(root, j, linhas_finais(lista_final, busca));
}

void verificar_drivers(JanelaPrincipal& root, const FontesDosDrivers& fontes,
                       const AbrirEndereco& abrir) {
    std::thread([&root, fontes, abrir] { task(root, fontes, abrir); }).detach();
}

}  // namespace veltrim
