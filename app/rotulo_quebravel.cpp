// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rotulo_quebravel.h"

#include <QEvent>
#include <algorithm>

namespace veltrim {

RotuloQuebravel::RotuloQuebravel(QWidget* pai) : QLabel(pai) { setWordWrap(true); }

int RotuloQuebravel::heightForWidth(int largura) const {
    // QLabel::setText sends the label no event, so a new text is noticed here.
    if (text() != texto_das_alturas_) {
        esquecer();
        texto_das_alturas_ = text();
    }
    const auto fim = alturas_.begin() + static_cast<std::ptrdiff_t>(guardadas_);
    const auto achada =
        std::find_if(alturas_.begin(), fim, [largura](auto par) { return par.first == largura; });
    if (achada != fim) return achada->second;
    const int altura = QLabel::heightForWidth(largura);
    alturas_[proxima_] = {largura, altura};
    proxima_ = (proxima_ + 1) % alturas_.size();
    guardadas_ = std::min(guardadas_ + 1, alturas_.size());
    return altura;
}

void RotuloQuebravel::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) esquecer();
    QLabel::changeEvent(evento);
}

void RotuloQuebravel::esquecer() const {
    guardadas_ = 0;
    proxima_ = 0;
}

}  // namespace veltrim
