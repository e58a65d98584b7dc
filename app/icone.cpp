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

// Without format detection a reader given a format loads only the image plugin that names it, or
// none for the built-in PNG reader. With it, Qt asks every plugin in turn whether it reads the
// format, loading each one (and the JPEG library) on the way.
QImage ler_imagem(QIODevice* origem, const char* formato, int indice = 0) {
    QImageReader leitor(origem, formato);
    leitor.setAutoDetectImageFormat(false);
    if (indice > 0) leitor.jumpToImage(indice);
    return leitor.read();
}

// One image of an ICO file, as its directory entry gives it.
struct ImagemDoIco {
    QSize tamanho;
    qint64 posicao = 0;
};

quint32 numero(const QByteArray& dados, qsizetype byte, int largura) {
    quint32 valor = 0;
    for (int i = largura - 1; i >= 0; --i)
        valor = valor << 8 | static_cast<unsigned char>(dados[byte + i]);
    return valor;
}

// The images of an ICO file, from its directory: six bytes of header, the count of images at
// byte 4, then sixteen bytes per image with its width and height in the first two (0 for 256)
// and where its data starts at byte 12. Read without decoding any image.
QList<ImagemDoIco> diretorio_do_ico(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    const QByteArray cabecalho = arquivo.read(6);
    if (cabecalho.size() < 6) return {};
    const auto quantas = static_cast<qsizetype>(numero(cabecalho, 4, 2));
    const QByteArray entradas = arquivo.read(16 * quantas);
    if (entradas.size() < 16 * quantas) return {};
    QList<ImagemDoIco> imagens;
    for (qsizetype i = 0; i < quantas; ++i) {
        const auto lado = [&entradas, i](int byte) {
            const int valor = static_cast<int>(numero(entradas, 16 * i + byte, 1));
            return valor == 0 ? 256 : valor;
        };
        imagens.push_back({QSize(lado(0), lado(1)), numero(entradas, 16 * i + 12, 4)});
    }
    return imagens;
}

// The icon of an ICO file, each size decoded when it is asked for and none kept: a window hands
// its icon to the window system once, and the decoded sizes would otherwise stay in memory for the
// whole run.
class IconeDoIco final : public QIconEngine {
  public:
    IconeDoIco(QString caminho, QList<ImagemDoIco> imagens)
        : caminho_(std::move(caminho)), imagens_(std::move(imagens)) {}

    QIconEngine* clone() const override { return new IconeDoIco(caminho_, imagens_); }
    QString key() const override { return QStringLiteral("veltrim-ico"); }
    bool isNull() override { return imagens_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> tamanhos;
        for (const ImagemDoIco& imagem : imagens_) tamanhos.push_back(imagem.tamanho);
        return tamanhos;
    }

    QSize actualSize(const QSize& tamanho, QIcon::Mode, QIcon::State) override {
        const int i = mais_proxima(tamanho);
        if (i < 0) return {};
        const QSize& t = imagens_[i].tamanho;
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
        const auto de = [this](int i) { return imagens_[i].tamanho; };
        for (int i = 0; i < imagens_.size(); ++i) {
            const QSize t = de(i);
            if (t == tamanho) return i;
            if (cabe(tamanho, t) && (menor_que_cobre < 0 || area(t) < area(de(menor_que_cobre))))
                menor_que_cobre = i;
            if (maior < 0 || area(t) > area(de(maior))) maior = i;
        }
        return menor_que_cobre >= 0 ? menor_que_cobre : maior;
    }

    // An image stored as PNG is decoded here, since the ICO plugin hands it to a reader that
    // detects its format; the others by the plugin.
    QImage decodificar(int i) const {
        static constexpr char ASSINATURA_PNG[] = "\x89PNG\r\n\x1a\n";
        QFile arquivo(caminho_);
        if (!arquivo.open(QIODevice::ReadOnly) || !arquivo.seek(imagens_[i].posicao)) return {};
        if (arquivo.peek(8) == ASSINATURA_PNG) return ler_imagem(&arquivo, "png");
        arquivo.seek(0);
        return ler_imagem(&arquivo, "ico", i);
    }

    QString caminho_;
    QList<ImagemDoIco> imagens_;
};

}  // namespace

QString caminho_do_icone() { return QString::fromStdString(resource_path("logo.ico")); }

QIcon icone_de_ico(const QString& caminho) {
    auto imagens = diretorio_do_ico(caminho);
    if (imagens.isEmpty()) return {};
    return QIcon(new IconeDoIco(caminho, std::move(imagens)));
}

QPixmap pixmap_de_png(const QString& caminho) {
    // Moved into the pixmap, the decoded image is turned into the screen's format in place, not
    // copied.
    QFile arquivo(caminho);
    return QPixmap::fromImage(ler_imagem(&arquivo, "png"));
}

const QIcon& icone_do_programa() {
    static const QIcon icone = icone_de_ico(caminho_do_icone());
    return icone;
}

}  // namespace veltrim
