// SPDX-License-Identifier: GPL-3.0-or-later
// Stacking widgets top to bottom with fixed space around each, as the page's layout asks.
#pragma once

class QVBoxLayout;
class QWidget;

namespace veltrim {

QVBoxLayout* layout_vertical(QWidget* w, int margem = 0);

// Adds `w` at the bottom of `pai` (which has a vertical layout), full width, with `x` pixels left
// and right, `acima` above and `abaixo` below.
void empacotar(QWidget* pai, QWidget* w, int x, int acima, int abaixo);
inline void empacotar(QWidget* pai, QWidget* w, int x, int y) { empacotar(pai, w, x, y, y); }

}  // namespace veltrim
