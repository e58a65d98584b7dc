// SPDX-License-Identifier: GPL-3.0-or-later
#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <thread>

#include "app/botao_de_administrador.h"
#include "app/carregamento.h"
#include "app/icone.h"
#include "app/janela_principal.h"
#include "app/rolagem.h"
#include "app/tema.h"
#include "app/texto_emoji.h"
#include "cartoes/nome_do_objeto.h"
#include "core/recursos.h"
#include "core/tarefas.h"
#include "tests/app/aviso_de_endereco.h"
#include "tests/app/cores.h"
#include "tests/cartoes_esperados.h"
#include "tests/enumeracoes_falsas.h"

using namespace veltrim;

namespace {

void sem_espera(std::chrono::milliseconds) {}

// A fixed machine: one monitor, a headset, a touchpad, a keyboard and Wi-Fi.
FontesDePerifericos perifericos_de_teste() {
    return {lista<Monitor>({{"VTM 14 FHD"}}),
            [] {
                return Result<std::vector<DispositivoDeAudio>>(
                    std::vector<DispositivoDeAudio>{{"Headset", 1, 2}});
            },
            lista<DispositivoApontador>({{"Touchpad"}}),
            lista<Teclado>({{"AT Translated Set 2 keyboard"}}),
            lista<AdaptadorDeRede>({{"Wi-Fi 6E AX211"}})};
}

FontesDosDrivers drivers_de_teste() {
    return {[] { return Lista<DriverAssinado>(std::vector<DriverAssinado>{}); },
            [] { return BuscaDeAtualizacoes{}; }};
}

DependenciasDaPagina dependencias(
    std::function<void()> iniciar,
    AbrirEndereco abrir = [](const QUrl&, std::function<void()>) {}) {
    return {perifericos_de_teste(), drivers_de_teste(), std::move(abrir), std::move(iniciar)};
}

// The same answers at every pass.
class MetricasFixas final : public Metricas {
    Result<double> carga_do_processador() override { return 5.0; }
    Result<UsoDeEspaco> memoria() override { return UsoDeEspaco{1.0, 1, 2}; }
    Result<UsoDeEspaco> disco(const std::string&) override { return UsoDeEspaco{2.0, 3, 4}; }
};

QLabel* rotulo(const QWidget& root, Rotulo r) { return root.findChild<QLabel*>(nome_do_objeto(r)); }
QProgressBar* barra(const QWidget& root) { return root.findChild<QProgressBar*>("barra"); }

// The window after a complete load with instant sleeps; the jobs are not started.
struct PaginaCarregada {
    JanelaPrincipal root;
    std::atomic<bool> jobs_iniciados{false};

    std::vector<QUrl> abertos;
    bool navegador_abre = true;

    explicit PaginaCarregada(FontesDePerifericos perifericos = perifericos_de_teste()) {
        root.pagina().construir_frame_loading();
        root.pagina().titular_frame_loading();
        root.show();
        const DependenciasDaPagina d{perifericos, drivers_de_teste(),
                                     [this](const QUrl& u, std::function<void()> se_nao_abrir) {
                                         abertos.push_back(u);
                                         if (!navegador_abre) se_nao_abrir();
                                     },
                                     [this] { jobs_iniciados = true; }};
        std::thread carregador([this, d] { carregar_com_loading(root, sem_espera, d); });
        carregador.join();
        QCoreApplication::processEvents();
    }
    QFrame* main_frame() { return root.findChild<QFrame*>("main_frame"); }
    QScrollArea* canvas() { return root.findChild<QScrollArea*>("canvas"); }
};

// Cards in page order: (title, status text, style of the card frame).
struct Cartao {
    QString titulo, texto, estilo, estilo_dos_rotulos;
};

QList<Cartao> cartoes_de(QFrame* main_frame) {
    QList<Cartao> cartoes;
    for (auto* frame : main_frame->findChildren<QFrame*>()) {
        const auto estilo = frame->property("estilo").toString();
        if (!estilo.endsWith("-card")) continue;
        auto rotulos = frame->findChildren<QLabel*>();
        if (rotulos.size() != 2) continue;
        const auto estilo_dos_rotulos = rotulos[0]->property("estilo").toString();
        if (rotulos[1]->property("estilo").toString() != estilo_dos_rotulos) continue;
        cartoes.append(
            {texto_do_rotulo(rotulos[0]), texto_do_rotulo(rotulos[1]), estilo, estilo_dos_rotulos});
    }
    return cartoes;
}

void rodar(QWidget* janela, QPoint onde, int delta) {
    QWindowSystemInterface::handleWheelEvent(janela->windowHandle(), QPointF(onde),
                                             QPointF(janela->mapToGlobal(onde)), QPoint(),
                                             QPoint(0, delta));
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

// The layout requests and paints of the whole application, from its creation on.
struct ContadorDeEventos : QObject {
    int layouts = 0, pinturas = 0;
    ContadorDeEventos() { qApp->installEventFilter(this); }
    ~ContadorDeEventos() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        layouts += e->type() == QEvent::LayoutRequest;
        pinturas += e->type() == QEvent::Paint;
        return false;
    }
    // The page is shown and lays itself out for a while first.
    void assentar() {
        for (int i = 0; i < 50; ++i) {
            layouts = pinturas = 0;
            QTest::qWait(100);
            if (layouts == 0 && pinturas == 0) break;
        }
        QCOMPARE(layouts, 0);
    }
};

}  // namespace

class TelaPrincipalTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { aplicar_tema(*qApp); }

    void janelaPrincipalTemTituloETamanho() {
        JanelaPrincipal root;
        QCOMPARE(root.windowTitle(), QStringLiteral("Veltrim - Diagnóstico do Sistema"));
        QCOMPARE(root.size(), QSize(1000, 800));
    }

    // Every size of logo.ico as Qt's own reader of the file gives it (the images stored as PNG and
    // as bitmaps alike), and no icon for a file that is not there.
    void iconeTemOsTamanhosEAsImagensDoArquivo() {
        const QIcon do_qt(caminho_do_icone());
        const QIcon icone = icone_de_ico(caminho_do_icone());
        QCOMPARE(icone.availableSizes(), do_qt.availableSizes());
        QCOMPARE(icone.availableSizes().size(), 7);
        for (const QSize& tamanho : do_qt.availableSizes()) {
            const auto imagem = [&tamanho](const QIcon& i) {
                return i.pixmap(tamanho).toImage().convertToFormat(QImage::Format_ARGB32);
            };
            QCOMPARE(imagem(icone), imagem(do_qt));
        }
        QCOMPARE(icone.pixmap(QSize(40, 40)).size(), QSize(40, 40));
        QVERIFY(icone_de_ico(QStringLiteral("/caminho/que/nao/existe.ico")).isNull());
    }

    // The page's logo, read as PNG only, has the pixels of Qt's own reading of the file; a file
    // that is not PNG gives no image.
    void logoTemOsPixelsDoArquivo() {
        const QString caminho = QString::fromStdString(resource_path("logo.png"));
        const QPixmap logo = pixmap_de_png(caminho);
        const QPixmap do_qt(caminho);
        QVERIFY(!do_qt.isNull());
        QCOMPARE(logo.size(), do_qt.size());
        QCOMPARE(logo.toImage(), do_qt.toImage());
        QVERIFY(pixmap_de_png(caminho_do_icone()).isNull());
    }

    void barraChegaA100AntesDaPaginaAparecer() {
        JanelaPrincipal root;
        root.pagina().construir_frame_loading();
        root.pagina().titular_frame_loading();
        root.show();
        QList<int> valores;
        bool pagina_antes_do_fim = false;
        connect(barra(root), &QProgressBar::valueChanged, [&](int v) {
            valores.append(v);
            pagina_antes_do_fim = pagina_antes_do_fim || root.findChild<QFrame*>("main_frame");
        });
        std::vector<std::chrono::milliseconds> sonos;
        std::atomic<bool> jobs{false};
        std::thread carregador([&] {
            carregar_com_loading(
                root, [&](auto t) { sonos.push_back(t); }, dependencias([&] { jobs = true; }));
        });
        carregador.join();
        QCoreApplication::processEvents();

        QCOMPARE(sonos.size(), 101u);
        QCOMPARE(sonos.front(), std::chrono::milliseconds(50));
        QCOMPARE(valores.size(), 100);  // 0 is the starting value: no change signal for it
        QCOMPARE(valores.last(), 100);
        QVERIFY(!pagina_antes_do_fim);
        QVERIFY(root.findChild<QFrame*>("main_frame"));
        QVERIFY(root.findChild<QFrame*>("frame_loading")->isHidden());
        QVERIFY(jobs);
    }

    void fecharDuranteOCarregamentoNaoConstroiAPagina() {
        JanelaPrincipal root;
        root.pagina().construir_frame_loading();
        root.pagina().titular_frame_loading();
        root.show();
        std::atomic<bool> jobs{false};
        std::thread carregador([&] {
            carregar_com_loading(
                root, [](auto) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); },
                dependencias([&] { jobs = true; }));
        });
        QTRY_VERIFY(barra(root)->value() >= 10);
        root.close();
        carregador.join();
        QCoreApplication::processEvents();
        QVERIFY(!root.findChild<QFrame*>("main_frame"));
        QVERIFY(!jobs);
        QVERIFY(barra(root)->value() < 100);
    }

    void paginaTemOsCartoesNaOrdemComSaudeVazia() {
        PaginaCarregada p;
        QVERIFY(p.jobs_iniciados);
        QVERIFY(p.root.findChild<QLabel*>("logo"));
        QVERIFY(!p.root.findChild<QLabel*>("logo")->pixmap().isNull());
        const auto cartoes = cartoes_de(p.main_frame());
        QStringList titulos, estilos;
        for (const auto& c : cartoes) {
            titulos << c.titulo;
            estilos << c.estilo;
            QCOMPARE(c.estilo_dos_rotulos, "inverse-" + c.estilo);
            QCOMPARE(c.texto, QString());
        }
        // The cards with one text, in the list's order, each status label named as the list says.
        QStringList titulos_da_lista, estilos_da_lista;
        for (const auto& c : cartoes_esperados()) {
            if (c.objeto == NOME_DO_CARTAO_CONECTIVIDADE) continue;
            titulos_da_lista << QString::fromStdString(c.titulo);
            estilos_da_lista << QString::fromStdString(c.estilo);
            auto* status = p.root.findChild<QLabel*>(QString::fromStdString(c.objeto));
            QVERIFY2(status, c.objeto.c_str());
            QCOMPARE(status->parentWidget()->property("estilo").toString(),
                     QString::fromStdString(c.estilo));
            QCOMPARE(texto_do_rotulo(status->parentWidget()->findChildren<QLabel*>().first()),
                     QString::fromStdString(c.titulo));
        }
        QCOMPARE(titulos, titulos_da_lista);
        QCOMPARE(estilos, estilos_da_lista);
    }

    void leitorDeTelaLeCadaStatusPeloTituloDoCartao_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        for (const auto& c : cartoes_esperados()) {
            if (c.objeto == NOME_DO_CARTAO_CONECTIVIDADE) continue;
            QTest::newRow(c.objeto.c_str())
                << QString::fromStdString(c.objeto) << QString::fromStdString(c.titulo);
        }
    }
    void leitorDeTelaLeCadaStatusPeloTituloDoCartao() {
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        PaginaCarregada p;
        auto* rotulo = p.root.findChild<QLabel*>(nome);
        auto* status = QAccessible::queryAccessibleInterface(rotulo);
        QVERIFY(status);
        QCOMPARE(status->role(), QAccessible::StaticText);
        QCOMPARE(status->text(QAccessible::Name), titulo);
        QCOMPARE(status->text(QAccessible::Description), QString());

        // The text arrives later, from a job, and is read as it is shown, emoji included.
        const QString texto =
            "/ (VTM NVMe 512GB - /dev/nvme0): OK ✅\n\nDisco 2 (/dev/sda): ⚠️ "
            "Com falhas!";
        definir_texto(rotulo, texto);
        QCOMPARE(status->text(QAccessible::Description), texto);
        QCOMPARE(status->text(QAccessible::Name), titulo);
    }

    void cartaoDeConectividadeEBotaoDeGarantiaNoFimDaPagina() {
        PaginaCarregada p;
        auto* card = p.root.findChild<QFrame*>(NOME_DO_CARTAO_CONECTIVIDADE);
        QVERIFY(card);
        QCOMPARE(card->frameShadow(), QFrame::Raised);
        QCOMPARE(card->lineWidth(), 2);
        QCOMPARE(card->palette().color(QPalette::Window), QColor("#ffffff"));
        QCOMPARE(p.root.findChild<QFrame*>("frame_conect")->palette().color(QPalette::Window),
                 QColor("#f0f0f0"));
        QStringList textos;
        for (auto* r : card->findChildren<QLabel*>()) textos << texto_do_rotulo(r);
        QCOMPARE(textos, (QStringList{
                             TITULO_CONECTIVIDADE,
                             "📺 Monitores: VTM 14 FHD | ✅ Detectado",
                             "✅ Saída de áudio: Headset | ✅ Detectado",
                             "✅ Microfone: Headset | ✅ Detectado",
                             "🖱️ Mouse(s): Touchpad | ✅ Detectado",
                             "⌨️ Teclado(s): AT Translated Set 2 keyboard | ✅ Detectado",
                             "🌐 Rede(s): Wi-Fi 6E AX211 | ✅ Detectado",
                         }));

        // Page order: the card after the health cards, then the driver button, the warranty
        // button last.
        auto* layout = p.main_frame()->layout();
        auto conteudo = [&](int i) { return layout->itemAt(i)->widget()->findChild<QWidget*>(); };
        QCOMPARE(conteudo(layout->count() - 3)->objectName(), QStringLiteral("frame_conect"));
        auto* drivers = qobject_cast<QPushButton*>(conteudo(layout->count() - 2));
        QVERIFY(drivers);
        QCOMPARE(drivers->text(), QStringLiteral("🖥️ Verificar Atualização de Drivers"));
        QCOMPARE(drivers->property("estilo").toString(), QStringLiteral("primary"));
        auto* botao = qobject_cast<QPushButton*>(conteudo(layout->count() - 1));
        QVERIFY(botao);
        QCOMPARE(botao->text(), QStringLiteral("📄 Abrir Chamado de Garantia"));
        QCOMPARE(botao->property("estilo").toString(), QStringLiteral("warning"));

        botao->click();
        botao->click();
        QCOMPARE(p.abertos, (std::vector<QUrl>(2, QUrl("https://www.veltrim.com.br/jobs-1"))));
        QCoreApplication::processEvents();
        QVERIFY(!p.root.findChild<QMessageBox*>());
    }

    // No browser to open (a system without xdg-utils): the button still answers, with the
    // address to copy.
    void navegadorQueNaoAbreDeixaOEnderecoParaCopiar() {
        PaginaCarregada p;
        p.navegador_abre = false;
        p.root.findChild<QPushButton*>("botao_garantia")->click();
        QCOMPARE(p.abertos, std::vector<QUrl>{QUrl("https://www.veltrim.com.br/jobs-1")});
        verificar_aviso_com_endereco(p.root, "https://www.veltrim.com.br/jobs-1");
    }

    void consultaDePerifericosQueFalhaNaoDerrubaAPagina() {
        auto perifericos = perifericos_de_teste();
        perifericos.teclados = [] {
            return Lista<Teclado>(Failure{"sem acesso a /proc/bus/input/devices"});
        };
        PaginaCarregada p(perifericos);
        QVERIFY(p.jobs_iniciados);
        QVERIFY(p.root.findChild<QPushButton*>("botao_garantia"));
        QVERIFY(p.root.findChild<QPushButton*>("botao_drivers"));
        QStringList textos;
        for (auto* r :
             p.root.findChild<QFrame*>(NOME_DO_CARTAO_CONECTIVIDADE)->findChildren<QLabel*>())
            textos << texto_do_rotulo(r);
        QVERIFY(textos.contains(
            "⌨️ Teclado(s): ❌ Falha na consulta: sem acesso a /proc/bus/input/devices"));
    }

    // Wider, narrower, then back to the window's own width.
    void larguraDoConteudoSegueAJanela_data() {
        QTest::addColumn<QList<int>>("larguras");
        QTest::newRow("mais larga") << QList<int>{1400};
        QTest::newRow("mais estreita") << QList<int>{700};
        QTest::newRow("e de volta") << QList<int>{1400, 700, 1000};
    }
    void larguraDoConteudoSegueAJanela() {
        QFETCH(QList<int>, larguras);
        PaginaCarregada p;
        auto* cartao = rotulo(p.root, Rotulo::uso_da_cpu)->parentWidget();
        for (int largura : larguras) {
            p.root.resize(largura, 800);
            QCoreApplication::processEvents();
            QCOMPARE(p.main_frame()->width(), p.canvas()->viewport()->width());
            QCOMPARE(cartao->width(), p.canvas()->viewport()->width() - 40);
            QCOMPARE(p.canvas()->horizontalScrollBar()->maximum(), 0);
        }
    }

    void faixaDeRolagemSegueOConteudo() {
        PaginaCarregada p;
        auto* barra = p.canvas()->verticalScrollBar();
        QCOMPARE(barra->maximum(), 0);
        definir_texto(rotulo(p.root, Rotulo::saude_do_disco), QString("Disco\n\n").repeated(100));
        QTRY_VERIFY(barra->maximum() > 0);
        QCOMPARE(barra->maximum(), p.main_frame()->height() - p.canvas()->viewport()->height());
    }

    // The wheel deltas of a run of events and the units that each one scrolls.
    void rodaAcumulaOQueFaltaParaUmaUnidade_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QList<int>>("unidades");
        QTest::newRow("meio dente sozinho") << QList<int>{60} << QList<int>{0};
        QTest::newRow("dentes inteiros") << QList<int>{120, -240, -359} << QList<int>{-1, 2, 2};
        QTest::newRow("touchpad: oito de 15 são um dente")
            << QList<int>(8, -15) << QList<int>{0, 0, 0, 0, 0, 0, 0, 1};
        QTest::newRow("o resto passa para o próximo")
            << QList<int>{-100, -100, -100, -100} << QList<int>{0, 1, 1, 1};
        // A turn the other way drops what was kept: each notch is still exactly one unit.
        QTest::newRow("virada depois de um resto")
            << QList<int>{-90, 120, 30, -60, -60} << QList<int>{0, -1, 0, 0, 1};
        QTest::newRow("vai e volta sem chegar a um dente")
            << QList<int>{60, -60, 60, -60} << QList<int>{0, 0, 0, 0};
    }
    void rodaAcumulaOQueFaltaParaUmaUnidade() {
        QFETCH(QList<int>, deltas);
        QFETCH(QList<int>, unidades);
        RodaAcumulada roda;
        QList<int> obtidas;
        for (int d : deltas) obtidas << roda.unidades(d);
        QCOMPARE(obtidas, unidades);
    }

    void rodaDoMouseRolaEmUnidadesDeUmDecimoDaAltura() {
        PaginaCarregada p;
        definir_texto(rotulo(p.root, Rotulo::saude_do_disco), QString("Disco\n\n").repeated(200));
        auto* barra = p.canvas()->verticalScrollBar();
        QTRY_VERIFY(barra->maximum() > 1000);
        const int unidade = p.canvas()->viewport()->height() / 10;
        const QPoint sobre_a_pagina = p.canvas()->mapTo(&p.root, QPoint(200, 300));

        rodar(&p.root, sobre_a_pagina, 60);
        QCOMPARE(barra->value(), 0);
        rodar(&p.root, sobre_a_pagina, -240);
        QCOMPARE(barra->value(), 2 * unidade);
        rodar(&p.root, sobre_a_pagina, 120);
        QCOMPARE(barra->value(), unidade);
        // A touchpad's small steps add up to a notch.
        for (int i = 0; i < 7; ++i) rodar(&p.root, sobre_a_pagina, -15);
        QCOMPARE(barra->value(), unidade);
        rodar(&p.root, sobre_a_pagina, -15);
        QCOMPARE(barra->value(), 2 * unidade);

        // Another window of the program: the page scrolls once, and the table under the pointer
        // still scrolls itself.
        QWidget outra;
        auto* layout = new QVBoxLayout(&outra);
        auto* tabela = new QTableWidget(300, 4, &outra);
        layout->addWidget(tabela);
        outra.resize(400, 300);
        outra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outra));
        const QPoint sobre_a_tabela = tabela->mapTo(&outra, QPoint(100, 100));
        rodar(&outra, sobre_a_tabela, -120);
        QCOMPARE(barra->value(), 3 * unidade);
        QVERIFY(tabela->verticalScrollBar()->value() > 0);
        for (int i = 0; i < 8; ++i) rodar(&outra, sobre_a_tabela, -15);
        QCOMPARE(barra->value(), 4 * unidade);
    }

    void verificacaoDeDiscoQueNuncaTerminaDeixaSoOCartaoDelaVazio() {
        // Jobs are detached and outlive this test, so what they touch is never destroyed; both go
        // quiet after their first pass.
        static auto& metricas = *new MetricasFixas;
        static const auto& speeds = *new std::vector<RamSpeedEntry>;
        auto* root = new JanelaPrincipal;
        const Servicos servicos{&metricas,
                                &speeds,
                                [](auto) { std::this_thread::sleep_for(std::chrono::hours(1)); },
                                {{Rotulo::saude_do_disco,
                                  [] {
                                      std::this_thread::sleep_for(std::chrono::hours(1));
                                      return Veredito{"nunca", Estado::ok};
                                  }},
                                 {Rotulo::saude_da_ram,
                                  [] {
                                      return Veredito{"RAM saudável", Estado::alerta};
                                  }},
                                 {Rotulo::saude_da_cpu, [] {
                                      return Veredito{"CPU saudável", Estado::indeterminado};
                                  }}}};
        root->pagina().construir_frame_loading();
        root->pagina().titular_frame_loading();
        root->show();
        std::thread carregador([root, servicos] {
            carregar_com_loading(*root, sem_espera, dependencias([root, servicos] {
                iniciar_atualizacao(servicos, textos_da_janela(*root), estados_da_janela(*root));
            }));
        });
        carregador.join();
        QTRY_VERIFY(rotulo(*root, Rotulo::saude_da_cpu));
        QTRY_COMPARE(texto_do_rotulo(rotulo(*root, Rotulo::uso_da_cpu)),
                     QStringLiteral("Uso da CPU: 5.0%"));
        QTRY_COMPARE(texto_do_rotulo(rotulo(*root, Rotulo::saude_da_cpu)),
                     QStringLiteral("CPU saudável"));
        // Each check posts from its own thread, so each card is waited for on its own.
        QTRY_COMPARE(texto_do_rotulo(rotulo(*root, Rotulo::saude_da_ram)),
                     QStringLiteral("RAM saudável"));
        QCOMPARE(texto_do_rotulo(rotulo(*root, Rotulo::saude_do_disco)), QString());
        // A card whose check has ended takes the colour of its conclusion, its labels the inverse
        // style; the one still running keeps the colour it was built with.
        const auto estilos = [root](Rotulo r) {
            const auto* status = rotulo(*root, r);
            QStringList lista{status->parentWidget()->property("estilo").toString()};
            for (const auto* l : status->parentWidget()->findChildren<QLabel*>())
                lista << l->property("estilo").toString();
            return lista;
        };
        QTRY_COMPARE(estilos(Rotulo::saude_da_ram),
                     (QStringList{"danger-card", "inverse-danger-card", "inverse-danger-card"}));
        QTRY_COMPARE(
            estilos(Rotulo::saude_da_cpu),
            (QStringList{"secondary-card", "inverse-secondary-card", "inverse-secondary-card"}));
        QCOMPARE(estilos(Rotulo::saude_do_disco),
                 (QStringList{"success-card", "inverse-success-card", "inverse-success-card"}));
        // The window still answers and closes.
        root->resize(900, 700);
        QCoreApplication::processEvents();
        QCOMPARE(root->findChild<QScrollArea*>("canvas")->width(), 900);
        QVERIFY(root->close());
        QVERIFY(root->fechada());
    }

    // A disk the SMART tool lacked the rights for: the disk card offers the reading as
    // administrator; a failed one says why and leaves the button, a read one checks the disks
    // again and the button goes.
    void botaoDeAdministradorNoCartaoDoDisco() {
        // Detached jobs: what they use is never destroyed.
        static auto& metricas = *new MetricasFixas;
        static const auto& speeds = *new std::vector<RamSpeedEntry>;
        static std::atomic<int> leituras{0};
        static std::atomic<bool> lido{false};
        static const auto& servicos = *new Servicos{
            &metricas,
            &speeds,
            [](auto) { std::this_thread::sleep_for(std::chrono::hours(1)); },
            {{Rotulo::saude_do_disco,
              [] {
                  DiscoConsultado d;
                  d.lido = true;
                  d.sem_administrador = !lido;
                  return Conclusao{Veredito{lido ? "lido" : "sem direitos", Estado::ok}, {d}};
              }}},
            [] {
                // The first press fails, the second reads.
                if (++leituras == 1) return Result<bool>(Failure{"o leitor recusou o pedido"});
                lido = true;
                return Result<bool>(true);
            }};
        auto* root = new JanelaPrincipal;
        root->pagina().construir_frame_loading();
        root->show();
        std::thread carregador([root] {
            carregar_com_loading(*root, sem_espera, dependencias([root] {
                iniciar_atualizacao(
                    servicos, textos_da_janela(*root), estados_da_janela(*root), [root] {
                        root->postar(
                            [root] { oferecer_leitura_como_administrador(*root, servicos); });
                    });
            }));
        });
        carregador.join();
        QPushButton* botao = nullptr;
        QTRY_VERIFY((botao = root->findChild<QPushButton*>("botao_administrador")));
        QTRY_VERIFY(botao->isVisible());
        QCOMPARE(botao->text(), QStringLiteral("🔒 Ler os discos como administrador"));
        QCOMPARE(botao->parentWidget(), rotulo(*root, Rotulo::saude_do_disco)->parentWidget());
        QCOMPARE(texto_do_rotulo(rotulo(*root, Rotulo::saude_do_disco)),
                 QStringLiteral("sem direitos"));

        botao->click();
        QMessageBox* aviso = nullptr;
        QTRY_VERIFY((aviso = root->findChild<QMessageBox*>("leitura_como_administrador_falhou")));
        QCOMPARE(aviso->text(), QStringLiteral("Não foi possível ler os discos como "
                                               "administrador: o leitor recusou o pedido."));
        QVERIFY(botao->isVisible());
        QVERIFY(botao->isEnabled());
        aviso->accept();

        botao->click();
        QTRY_COMPARE(texto_do_rotulo(rotulo(*root, Rotulo::saude_do_disco)),
                     QStringLiteral("lido"));
        QTRY_VERIFY(!botao->isVisible());
        QCOMPARE(leituras.load(), 2);
        QVERIFY(root->close());
    }

    // The white text of a health card reads on each colour its state gives it (WCAG's contrast
    // ratio, at least 4.5:1 for normal text).
    void textoDoCartaoLegivelEmCadaEstado() {
        const auto luminancia = [](const QColor& c) {
            const auto canal = [](double v) {
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) +
                   0.0722 * canal(c.blueF());
        };
        for (const auto estado :
             {Estado::ok, Estado::atencao, Estado::alerta, Estado::indeterminado}) {
            const auto papel = papel_do_estado(estado);
            const QColor fundo(cor_do_papel(papel));
            QVERIFY2(fundo.isValid(), papel.data());
            const double contraste = (1.0 + 0.05) / (luminancia(fundo) + 0.05);
            QVERIFY2(contraste >= 4.5, qPrintable(QStringLiteral("%1: %2:1")
                                                      .arg(QString::fromUtf8(papel.data()))
                                                      .arg(contraste)));
        }
        QCOMPARE(papel_do_estado(Estado::atencao), std::string_view("warning"));
        QCOMPARE(papel_do_estado(Estado::alerta), std::string_view("danger"));
    }

    // Within the text's span: "[" opens the colour emoji font's span and "]" closes it.
    void emojiGanhamAFonteColoridaETextoNao_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("html");
        QTest::newRow("aviso com seletor de variante") << "⚠️ Com falhas!"
                                                       << "[⚠️] Com falhas!";
        QTest::newRow("emoji no fim") << "OK ✅"
                                      << "OK [✅]";
        QTest::newRow("texto escapado, linha quebrada") << "Uso: 7.0% <b>\na"
                                                        << "Uso: 7.0% &lt;b&gt;<br>a";
        // A keycap is one emoji; a plain digit stays text.
        QTest::newRow("tecla numerada") << "1️⃣ 2"
                                        << "[1️⃣] 2";
        QTest::newRow("mouse") << "🖱️ Mouse(s)"
                               << "[🖱️] Mouse(s)";
    }
    void emojiGanhamAFonteColoridaETextoNao() {
        QFETCH(QString, texto);
        QFETCH(QString, html);
        html.replace("[", "<span style=\"font-family:'Noto Color Emoji'\">")
            .replace("]", "</span>");
        QCOMPARE(html_com_emoji(texto), "<span style=\"white-space:pre-wrap\">" + html + "</span>");
    }

    // The usage pass gives every usage card its text every five seconds: the texts that did not
    // change must cost nothing, neither a layout of the page nor a paint.
    void textoRepetidoNaoRefazAPaginaESemEmojiEhTextoSimples() {
        PaginaCarregada p;
        auto& pagina = p.root.pagina();
        const std::pair<Rotulo, QString> textos[] = {
            {Rotulo::uso_da_cpu, "Uso da CPU: 7.0%"},
            {Rotulo::uso_da_ram,
             "Uso da RAM: 41.2% (6GB / 15GB)\nVelocidades:\n - DIMM 0: 3200 MHz\n"},
            {Rotulo::saude_do_disco, "⚠️ Com falhas!"},
        };
        for (const auto& [r, t] : textos) pagina.definir_texto(r, t);
        QCOMPARE(rotulo(p.root, Rotulo::uso_da_cpu)->textFormat(), Qt::PlainText);
        QCOMPARE(rotulo(p.root, Rotulo::uso_da_ram)->textFormat(), Qt::PlainText);
        QCOMPARE(rotulo(p.root, Rotulo::uso_da_ram)->text(), textos[1].second);
        QCOMPARE(rotulo(p.root, Rotulo::saude_do_disco)->textFormat(), Qt::RichText);

        ContadorDeEventos contador;
        contador.assentar();
        for (const auto& [r, t] : textos) pagina.definir_texto(r, t);
        QTest::qWait(100);
        QCOMPARE(contador.layouts, 0);
        QCOMPARE(contador.pinturas, 0);
        pagina.definir_texto(Rotulo::uso_da_cpu, "Uso da CPU: 12.5%");
        QTest::qWait(100);
        QVERIFY(contador.pinturas > 0);
        QCOMPARE(texto_do_rotulo(rotulo(p.root, Rotulo::uso_da_cpu)), QString("Uso da CPU: 12.5%"));
    }

    // A new usage text of the old one's size is only repainted; one that needs more room lays the
    // page out again, and the cards below make way for it.
    void textoNovoDoMesmoTamanhoSoRepintaEMaiorRefazAPagina() {
        PaginaCarregada p;
        auto& pagina = p.root.pagina();
        auto* ram = rotulo(p.root, Rotulo::uso_da_ram);
        auto* disco = rotulo(p.root, Rotulo::uso_do_disco)->parentWidget();
        const QString ram_inicial =
            "Uso da RAM: 41.2% (6GB / 15GB)\nVelocidades:\n - DIMM 0: 3200 MHz\n";
        pagina.definir_texto(Rotulo::uso_da_cpu, "Uso da CPU: 3.2%");
        pagina.definir_texto(Rotulo::uso_da_ram, ram_inicial);
        ContadorDeEventos contador;
        contador.assentar();
        const QRect ram_antes = ram->geometry();
        const int disco_antes = disco->mapTo(&p.root, QPoint()).y();

        // The same characters in another order: the same width in any font.
        pagina.definir_texto(Rotulo::uso_da_cpu, "Uso da CPU: 2.3%");
        pagina.definir_texto(Rotulo::uso_da_ram,
                             "Uso da RAM: 14.2% (6GB / 51GB)\nVelocidades:\n - DIMM 0: 3200 MHz\n");
        QTest::qWait(100);
        QCOMPARE(contador.layouts, 0);
        QVERIFY(contador.pinturas > 0);
        QCOMPARE(rotulo(p.root, Rotulo::uso_da_cpu)->text(), QString("Uso da CPU: 2.3%"));
        QCOMPARE(ram->geometry(), ram_antes);

        pagina.definir_texto(Rotulo::uso_da_ram, ram_inicial + " - DIMM 1: 3200 MHz\n");
        QTRY_VERIFY(ram->height() > ram_antes.height());
        QVERIFY(contador.layouts > 0);
        QCOMPARE(ram->height(), ram->heightForWidth(ram->width()));
        QTRY_COMPARE(disco->mapTo(&p.root, QPoint()).y(),
                     disco_antes + ram->height() - ram_antes.height());

        // And back: the room is given up again.
        pagina.definir_texto(Rotulo::uso_da_ram, ram_inicial);
        QTRY_COMPARE(ram->geometry(), ram_antes);
        QTRY_COMPARE(disco->mapTo(&p.root, QPoint()).y(), disco_antes);
    }

    void soOEmojiAparecePintadoEmCores_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("colorido");
        QTest::newRow("aviso com seletor de variante") << "⚠️ Com falhas!" << true;
        QTest::newRow("só texto") << "7.0%" << false;
    }
    void soOEmojiAparecePintadoEmCores() {
        QFETCH(QString, texto);
        QFETCH(bool, colorido);
        QLabel rotulo;
        rotulo.setStyleSheet("background: white; color: black;");
        rotulo.setFont(QFont("Segoe UI", 24));
        definir_texto(&rotulo, texto);
        rotulo.adjustSize();
        QCOMPARE(tem_cor(rotulo.grab().toImage()), colorido);
    }

    // Each button's text in its font; without the emoji, no colour.
    void botoesMostramOEmojiEmCores_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("sem_emoji");
        QTest::newRow("drivers") << "botao_drivers" << false;
        QTest::newRow("garantia") << "botao_garantia" << false;
        QTest::newRow("garantia sem o emoji") << "botao_garantia" << true;
    }
    void botoesMostramOEmojiEmCores() {
        QFETCH(QString, botao);
        QFETCH(bool, sem_emoji);
        PaginaCarregada p;
        auto* b = p.root.findChild<QPushButton*>(botao);
        const QString texto = sem_emoji ? b->text().section(' ', 1) : b->text();
        QCOMPARE(pintado_em_cores(b->font(), texto), !sem_emoji);
    }

    void tituloDosCartoesEmSeminegritoNaFonteDoTexto() {
        PaginaCarregada p;
        auto* status = rotulo(p.root, Rotulo::uso_da_cpu);
        auto* titulo = status->parentWidget()->findChildren<QLabel*>().first();
        QCOMPARE(texto_do_rotulo(titulo), QStringLiteral("CPU"));
        QCOMPARE(titulo->font().pointSize(), 11);
        QCOMPARE(titulo->font().weight(), QFont::DemiBold);
        // The face drawn is heavier than the status text's, in the same family.
        const QFontInfo desenhada(titulo->font());
        QVERIFY(desenhada.weight() > QFontInfo(status->font()).weight());
        QCOMPARE(desenhada.family(), QFontInfo(status->font()).family());
    }
};

QTEST_MAIN(TelaPrincipalTest)
#include "tela_principal_test.moc"
