// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rolagem.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace veltrim {

int RodaAcumulada::unidades(int delta) {
    if ((resto_ < 0 && delta > 0) || (resto_ > 0 && delta < 0)) resto_ = 0;
    resto_ += delta;
    const int n = resto_ / 120;
    resto_ -= n * 120;
    return -n;
}

RolagemDaPagina::RolagemDaPagina(QScrollArea* canvas) : QObject(canvas), canvas_(canvas) {}

bool RolagemDaPagina::eventFilter(QObject* alvo, QEvent* evento) {
    // A notch reaches the window first, then the widget under the pointer, then, as
    // non-spontaneous copies, its parents and scroll bars: only the widget's own delivery counts,
    // so each notch scrolls the page once.
    auto* widget = qobject_cast<QWidget*>(alvo);
    if (evento->type() != QEvent::Wheel || !evento->spontaneous() || !widget || !canvas_)
        return false;
    const int n = roda_.unidades(static_cast<QWheelEvent*>(evento)->angleDelta().y());
    auto* barra = canvas_->verticalScrollBar();
    const int unidade = std::max(1, canvas_->viewport()->height() / 10);
    barra->setValue(barra->value() + n * unidade);
    // Over the page this is the page's only scrolling; elsewhere the widget under the pointer
    // still scrolls itself as well.
    return widget == canvas_ || canvas_->isAncestorOf(widget);
}

}  // namespace veltrim
