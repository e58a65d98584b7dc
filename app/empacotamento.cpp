// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/empacotamento.h"

#include <QVBoxLayout>
#include <QWidget>

namespace veltrim {

QVBoxLayout* layout_vertical(QWidget* w, int margem) {
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(margem, margem, margem, margem);
    layout->setSpacing(0);
    return layout;
}

void empacotar(QWidget* pai, QWidget* w, int x, int acima, int abaixo) {
    auto* casca = new QWidget(pai);
    layout_vertical(casca)->addWidget(w);
    casca->layout()->setContentsMargins(x, acima, x, abaixo);
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(casca);
}

}  // namespace veltrim
