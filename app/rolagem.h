// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse wheel scrolls the main page wherever the pointer is, in any window of the program.
#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;

namespace veltrim {

// Units of scrolling for one wheel event: 120 per notch, truncated toward zero, positive down.
int unidades_da_roda(int delta);

class RolagemDaPagina final : public QObject {
  public:
    explicit RolagemDaPagina(QScrollArea* canvas);
    bool eventFilter(QObject* alvo, QEvent* evento) override;

  private:
    QPointer<QScrollArea> canvas_;
};

}  // namespace veltrim
