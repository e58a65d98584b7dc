// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse wheel scrolls the main page wherever the pointer is, in any window of the program.
#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;

namespace veltrim {

// Units of scrolling, positive down, one per 120 of wheel delta. Touchpads and high-resolution
// wheels send a notch in small pieces, so what is short of a unit is kept for the next event; a
// turn the other way starts afresh, so that a notch always scrolls exactly one unit.
class RodaAcumulada {
  public:
    int unidades(int delta);

  private:
    int resto_ = 0;
};

class RolagemDaPagina final : public QObject {
  public:
    explicit RolagemDaPagina(QScrollArea* canvas);
    bool eventFilter(QObject* alvo, QEvent* evento) override;

  private:
    QPointer<QScrollArea> canvas_;
    RodaAcumulada roda_;
};

}  // namespace veltrim
