// SPDX-License-Identifier: GPL-3.0-or-later
// A label whose text wraps at the width it is given, for texts that may outgrow the window.
#pragma once

#include <QLabel>
#include <array>
#include <utility>

namespace veltrim {

// Qt's layouts ask a wrapping label for its height at a given width many times over in every
// layout pass of a page as deeply nested as the main one, and a QLabel lays its text out anew for
// each answer, loading every emoji glyph again. This one remembers its last few answers until
// its text, font or style changes.
class RotuloQuebravel final : public QLabel {
  public:
    explicit RotuloQuebravel(QWidget* pai);
    int heightForWidth(int largura) const override;

  protected:
    void changeEvent(QEvent* evento) override;

  private:
    void esquecer() const;

    mutable QString texto_das_alturas_;
    mutable std::array<std::pair<int, int>, 4> alturas_{};  // (width, height)
    mutable std::size_t guardadas_ = 0;
    mutable std::size_t proxima_ = 0;
};

}  // namespace veltrim
