// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icone.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include "core/recursos.h"

namespace veltrim {

namespace {

// The sizes of an ICO file's images, from its directory: six bytes of header, the count of images
// at byte 4, then sixteen bytes per image with its width and height in the first two (0 for 256).
// Read without decoding any image.
QList<QSize> diretorio_do_ico(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    const QByteArray cabecalho = arquivo.read(6);
    if (cabecalho.size() < 6) return {};
    const int quantas =
        static_cast<unsigned char>(cabecalho[4]) | static_cast<unsigned char>(cabecalho[5]) << 8;
    const QByteArray entradas = arquivo.read(16 * qsizetype{quantas});
    if (entradas.size() < 16 * qsizetype{quantas}) return {};
    QList<QSize> tamanhos;
    for (int i = 0; i < quantas; ++i) {
        const auto lado = [&entradas, i](int byte) {
            const int valor = static_cast<unsigned char>(entradas[16 * i + byte]);
            return valor == 0 ? 256 : valor;
        };
        tamanhos.push_back(QSize(lado(0), lado(1)));
    }
    return tamanhos;
}

// The icon of an ICO file, each size decoded when it is asked for and none kept: a window hands
// its icon to the window system once, and the decoded sizes would otherwise stay in memory for the
// whole run.
class IconeDoIco final : public QIconEngine {
  public:
    IconeDoIco(QString caminho, QList<QSize> tamanhos)
        : caminho_(std::move(caminho)), tamanhos_(std::move(tamanhos)) {}

    QIconEngine* clone() const override { return new IconeDoIco(caminho_, tamanhos_); }
    QString key() const override { return QStringLiteral("veltrim-ico"); }
    bool isNull() override { return tamanhos_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return tamanhos_; }

    QSize actualSize(const QSize& tamanho, QIcon::Mode, QIcon::State) override {
        const int i = mais_proxima(tamanho);
        if (i < 0) return {};
        const QSize& t = tamanhos_[i];
        return cabe(t, tamanho) ? t : t.scaled(tamanho, Qt::KeepAspectRatio);
    }

    // The size asked for when the file has it; else the smallest larger one, or the largest,
    // scaled down to fit.
    QPixmap pixmap(const QSize& tamanho, QIcon::Mode, QIcon::State) override {
        const int i = mais_proxima(tamanho);
        if (i < 0) return {};
        QPixmap pixmap = QPixmap::fromImage(decodificar(i));
        if (pixmap.isNull() || pixmap.size() == tamanho) return pixmap;
        if (cabe(pixmap.size(), tamanho)) return pixmap;
        return pixmap.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* pintor, const QRect& area, QIcon::Mode modo,
               QIcon::State estado) override {
        pintor->drawPixmap(area, pixmap(area.size(), modo, estado));
    }

  private:
    static bool cabe(const QSize& imagem, const QSize& espaco) {
        return imagem.width() <= espaco.width() && imagem.height() <= espaco.height();
    }

    // The image of the size asked for; else the smallest that covers it; else the largest.
    int mais_proxima(const QSize& tamanho) const {
        const auto area = [](const QSize& s) { return s.width() * s.height(); };
        int menor_que_cobre = -1, maior = -1;
        for (int i = 0; i < tamanhos_.size(); ++i) {
            const QSize& t = tamanhos_[i];
            if (t == tamanho) return i;
            if (cabe(tamanho, t) &&
                (menor_que_cobre < 0 || area(t) < area(tamanhos_[menor_que_cobre])))
                menor_que_cobre = i;
            if (maior < 0 || area(t) > area(tamanhos_[maior])) maior = i;
        }
        return menor_que_cobre >= 0 ? menor_que_cobre : maior;
    }

    QImage decodificar(int i) const {
        QImageReader leitor(caminho_, "ico");
        leitor.jumpToImage(i);
        return leitor.read();
    }

    QString caminho_;
    QList<QSize> tamanhos_;
};

}  // namespace

QString caminho_do_icone() { return QString::fromStdString(resource_path("logo.ico")); }

QIcon icone_de_ico(const QString& caminho) {
    auto tamanhos = diretorio_do_ico(caminho);
    if (tamanhos.isEmpty()) return {};
    return QIcon(new IconeDoIco(caminho, std::move(tamanhos)));
}

const QIcon& icone_do_programa() {
    static const QIcon icone = icone_de_ico(caminho_do_icone());
    return icone;
}

}  // namespace veltrim
