// SPDX-License-Identifier: GPL-3.0-or-later
// The main page and the driver window at a 200 % scale factor: every text fits the room it gets.
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <thread>

#include "app/carregamento.h"
#include "app/janela_drivers.h"
#include "app/janela_principal.h"
#include "app/tema.h"
#include "app/texto_emoji.h"
#include "cartoes/nome_do_objeto.h"
#include "platform/texto.h"
#include "tests/enumeracoes_falsas.h"

using namespace veltrim;

namespace {

// A well-stocked machine, so that rows carry long names and three items plus a count.
FontesDePerifericos perifericos_cheios() {
    return {lista<Monitor>({{"VTM 14 FHD"}, {"DELL U2723QE"}}),
            [] {
                return Result<std::vector<DispositivoDeAudio>>(std::vector<DispositivoDeAudio>{
                    {"HDA Intel PCH: ALC3254 Analog (hw:0,0)", 2, 2},
                    {"HDA Intel PCH: HDMI 0 (hw:0,3)", 0, 8},
                    {"Jabra Evolve2 65: USB Audio (hw:1,0)", 1, 2},
                    {"default", 32, 32}});
            },
            lista<DispositivoApontador>({{"SynPS/2 Synaptics TouchPad"},
                                         {"Logitech USB Receiver Mouse"},
                                         {"TPPS/2 Elan TrackPoint"},
                                         {"Wacom Intuos BT S Pen"}}),
            lista<Teclado>({{"AT Translated Set 2 keyboard"}, {"Logitech USB Receiver"}}),
            lista<AdaptadorDeRede>(
                {{"Intel Corporation Wi-Fi 6E(802.11ax) AX211 160MHz"},
                 {"Realtek Semiconductor Co., Ltd. RTL8111/8168/8411 PCI Express Gigabit "
                  "Ethernet Controller"}})};
}

// Names as the Linux readers give them (pci.ids), the longest among them wider than the
// table's starting column widths.
const std::vector<DriverAssinado> DRIVERS{
    {"Navi 33 [Radeon RX 7700S/7600/7600S/7600M XT/PRO W7600]",
     "Advanced Micro Devices, Inc. [AMD/ATI]", "6.1.0-18-amd64"},
    {"RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller", "Realtek Semiconductor Co., Ltd.",
     "6.1.0-18-amd64"},
    {"Wi-Fi 6E(802.11ax) AX211 160MHz", "Intel Corporation", "22.250.1.2"},
    {"Alder Lake PCH-P High Definition Audio Controller", "Intel Corporation", "6.1.0-18-amd64"},
};

FontesDosDrivers drivers_com_atualizacoes() {
    return {[] { return Lista<DriverAssinado>(DRIVERS); },
            [] {
                BuscaDeAtualizacoes busca{{}, "o serviço de atualizações parou de responder"};
                for (const auto& d : DRIVERS) busca.titulos.push_back(minusculas(*d.dispositivo));
                return busca;
            }};
}

void sem_espera(std::chrono::milliseconds) {}

void encher_os_cartoes(JanelaPrincipal& root) {
    const std::pair<Rotulo, const char*> textos[] = {
        {Rotulo::uso_da_cpu, "Uso da CPU: 100.0%"},
        {Rotulo::uso_da_ram,
         "Uso da RAM: 93.7% (59GB / 63GB)\nVelocidades:\n - BANK 0: 5600 MHz\n"
         " - BANK 1: 5600 MHz\n"},
        {Rotulo::uso_do_disco, "Uso do Disco: 99.9% (1862GB / 1863GB)"},
        {Rotulo::saude_do_disco,
         "/ (Samsung SSD 990 PRO with Heatsink 4TB - /dev/nvme0): OK ✅\n\n"
         "/home/usuario/Documentos/Projetos (WDC WD40EFZX-68AWUN0 - /dev/sda): ⚠️ Com "
         "falhas!\n\n"
         "Disco 3 (/dev/sdb): ❌ Não foi possível acessar via SMART."},
        {Rotulo::saude_da_ram, "⚠️ Erros críticos de RAM detectados pelo WHEA!"},
        {Rotulo::saude_da_cpu,
         "Erro ao checar eventos da CPU: o journal do sistema não pôde ser aberto e /dev/kmsg "
         "não é legível para este usuário (kernel.dmesg_restrict = 1)"},
    };
    for (const auto& [rotulo, texto] : textos) {
        root.pagina().definir_texto(rotulo, QString::fromUtf8(texto));
    }
}

QList<QRect> geometrias(const QWidget* janela) {
    QList<QRect> g;
    for (auto* w : janela->findChildren<QWidget*>()) g << w->geometry();
    return g;
}

// Runs the event loop until no widget of the window has moved for twenty passes: a change of
// size climbs one nesting level per pass up to the scroll area before anything moves.
void assentar(const QWidget* janela) {
    auto antes = geometrias(janela);
    for (int paradas = 0, passes = 0; paradas < 20 && passes < 1000; ++passes) {
        QCoreApplication::processEvents();
        auto depois = geometrias(janela);
        paradas = depois == antes ? paradas + 1 : 0;
        antes = std::move(depois);
    }
}

// How much of the width of `w` its ancestors leave in sight. Only the width counts: the page
// scrolls up and down, never sideways.
int largura_visivel(const QWidget* w) {
    int esquerda = 0, direita = w->width();
    int x = 0;
    for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) {
        x += p->x();
        esquerda = std::max(esquerda, -x);
        direita = std::min(direita, p->parentWidget()->width() - x);
    }
    return std::max(0, direita - esquerda);
}

// The labels and buttons whose text does not fit, described for the failure message.
QStringList textos_cortados(const QWidget* janela) {
    QStringList cortados;
    for (auto* w : janela->findChildren<QWidget*>()) {
        auto* rotulo = qobject_cast<QLabel*>(w);
        if ((!rotulo && !qobject_cast<QAbstractButton*>(w)) || !w->isVisible()) continue;
        QSize precisa = w->sizeHint().expandedTo(w->minimumSizeHint());
        if (rotulo && rotulo->wordWrap()) {
            // QLabel's own answer: the program's labels may remember theirs.
            precisa = {w->minimumSizeHint().width(), rotulo->QLabel::heightForWidth(w->width())};
        }
        const int visivel = largura_visivel(w);
        if (w->width() < precisa.width() || w->height() < precisa.height() ||
            visivel < w->width()) {
            cortados << QStringLiteral("%1 \"%2\": %3x%4 of %5x%6, %7 wide in sight")
                            .arg(w->objectName(), rotulo ? texto_do_rotulo(rotulo)
                                                         : static_cast<QAbstractButton*>(w)->text())
                            .arg(w->width())
                            .arg(w->height())
                            .arg(precisa.width())
                            .arg(precisa.height())
                            .arg(visivel);
        }
    }
    return cortados;
}

// Header sections and cells of the table that are narrower or lower than their contents.
QStringList celulas_cortadas(QTreeWidget* tree) {
    QStringList cortadas;
    auto* cabecalho = tree->header();
    for (int c = 0; c < tree->columnCount(); ++c) {
        if (cabecalho->sectionSize(c) < cabecalho->sectionSizeHint(c)) {
            cortadas << QStringLiteral("heading %1: %2 of %3")
                            .arg(tree->headerItem()->text(c))
                            .arg(cabecalho->sectionSize(c))
                            .arg(cabecalho->sectionSizeHint(c));
        }
    }
    auto* modelo = tree->model();
    for (int l = 0; l < modelo->rowCount(); ++l) {
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const QModelIndex i = modelo->index(l, c);
            if (tree->isFirstColumnSpanned(l, QModelIndex()) && c > 0) continue;
            const QSize precisa = tree->sizeHintForIndex(i);
            const QRect ocupa = tree->visualRect(i);
            if (ocupa.width() < precisa.width() || ocupa.height() < precisa.height()) {
                cortadas << QStringLiteral("cell \"%1\": %2x%3 of %4x%5")
                                .arg(i.data().toString())
                                .arg(ocupa.width())
                                .arg(ocupa.height())
                                .arg(precisa.width())
                                .arg(precisa.height());
            }
        }
    }
    return cortadas;
}

}  // namespace

class Escala200Test : public QObject {
    Q_OBJECT

    // Driver jobs are detached and may post to it until they end: it lives for the whole run.
    JanelaPrincipal* root = nullptr;

  private slots:
    void initTestCase() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        aplicar_tema(*qApp);
        root = new JanelaPrincipal;
        root->pagina().construir_frame_loading();
        root->pagina().titular_frame_loading();
        root->show();
        const DependenciasDaPagina d{perifericos_cheios(), drivers_com_atualizacoes(),
                                     [](const QUrl&, std::function<void()>) {}, [] {}};
        std::thread carregador([this, d] { carregar_com_loading(*root, sem_espera, d); });
        carregador.join();
        QTRY_VERIFY(root->findChild<QLabel*>(nome_do_objeto(CARTOES_DE_SAUDE.back().rotulo)));
        QTRY_VERIFY(root->findChild<QPushButton*>("botao_garantia"));
        // Laid out empty first, as the page is shown before the checks answer.
        assentar(root);
        encher_os_cartoes(*root);
    }

    // The window's own size, and the room it gets on a 1920 x 1080 screen at 200 % (960 x 540,
    // less a title bar and a panel) and on a 1366 x 768 one.
    void paginaSemTextoCortado_data() {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("1000x800") << QSize(1000, 800);
        QTest::newRow("960x480") << QSize(960, 480);
        QTest::newRow("683x330") << QSize(683, 330);
    }
    void paginaSemTextoCortado() {
        QFETCH(QSize, tamanho);
        root->resize(tamanho);
        assentar(root);
        // A window that will not shrink to the room is cut by the screen's edge.
        QCOMPARE(root->size(), tamanho);
        const QStringList cortados = textos_cortados(root);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // The same rooms, from the driver window's own size.
    void janelaDeDriversSemTextoCortado_data() {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("900x700") << QSize(900, 700);
        QTest::newRow("900x480") << QSize(900, 480);
        QTest::newRow("683x330") << QSize(683, 330);
    }
    void janelaDeDriversSemTextoCortado() {
        QFETCH(QSize, tamanho);
        const int antes = root->findChildren<QWidget*>("janela").size();
        verificar_drivers(*root, drivers_com_atualizacoes(),
                          [](const QUrl&, std::function<void()>) {});
        QTRY_COMPARE(root->findChildren<QWidget*>("janela").size(), antes + 1);
        auto* janela = root->findChildren<QWidget*>("janela").last();
        auto* tree = janela->findChild<QTreeWidget*>("tree");
        QTRY_COMPARE(tree->topLevelItemCount(), 5);
        janela->resize(tamanho);
        assentar(janela);
        QCOMPARE(janela->size(), tamanho);
        const QStringList cortados = textos_cortados(janela) + celulas_cortadas(tree);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
        // The columns still reach the table's right edge when there is room to spare.
        QVERIFY(tree->header()->length() >= tree->viewport()->width());
        janela->close();
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    Escala200Test teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "escala_200_test.moc"
