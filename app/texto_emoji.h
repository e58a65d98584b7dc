// SPDX-License-Identifier: GPL-3.0-or-later
// Label texts with colour emoji. Qt 6.4 draws a character with the first font that has a glyph
// for it, so a symbol that ordinary text fonts also carry ("⚠", "⌨") comes out in black and
// white even when U+FE0F asks for the emoji form. Marking each emoji sequence for the colour
// emoji font, and nothing else, keeps letters, digits and spacing in the text font.
#pragma once

#include <QString>

class QLabel;

namespace veltrim {

QString html_com_emoji(const QString& texto);

// Whether `texto` holds an emoji sequence, which only rich text can give the emoji font.
bool tem_emoji(const QString& texto);

// Shows `texto` on the label, as plain text when it holds no emoji; the same text again leaves
// the label untouched. texto_do_rotulo gives it back as plain text.
void definir_texto(QLabel* rotulo, const QString& texto);
QString texto_do_rotulo(const QLabel* rotulo);

}  // namespace veltrim
