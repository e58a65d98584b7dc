// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/texto_emoji.h"

#include <QLabel>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/aparencia.h"

namespace veltrim {

namespace {

constexpr char32_t VS16 = 0xFE0F;
constexpr char32_t ZWJ = 0x200D;
constexpr char32_t KEYCAP = 0x20E3;

// Characters below U+1F000 that are drawn as emoji without U+FE0F (Emoji_Presentation).
constexpr std::array<std::pair<char32_t, char32_t>, 33> EMOJI_NO_BMP{{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
}};

bool emoji_por_padrao(char32_t c) {
    if (c >= 0x1F000 && c <= 0x1FAFF) return true;
    return std::any_of(EMOJI_NO_BMP.begin(), EMOJI_NO_BMP.end(),
                       [c](auto faixa) { return c >= faixa.first && c <= faixa.second; });
}

// Length of the emoji sequence that starts at i (0 when none does): the base, its variation
// selector or keycap mark, and whatever is joined to it.
std::size_t sequencia_de_emoji(const std::u32string& s, std::size_t i) {
    const bool pedido = i + 1 < s.size() && s[i + 1] == VS16;
    if (!pedido && !emoji_por_padrao(s[i])) return 0;
    std::size_t fim = i + 1;
    while (fim < s.size()) {
        const char32_t c = s[fim];
        if (c == VS16 || c == KEYCAP || (c >= 0x1F3FB && c <= 0x1F3FF) ||
            (c >= 0xE0020 && c <= 0xE007F)) {
            ++fim;
        } else if (c == ZWJ && fim + 1 < s.size()) {
            fim += 2;
        } else {
            break;
        }
    }
    return fim - i;
}

QString abertura_do_emoji() {
    static const QString abertura =
        QStringLiteral("<span style=\"font-family:'%1'\">")
            .arg(QString::fromStdString(aparencia_do_sistema().familia_de_emoji));
    return abertura;
}

QString html_de(const std::u32string& s, std::size_t inicio, std::size_t n) {
    return QString::fromUcs4(s.data() + inicio, static_cast<qsizetype>(n)).toHtmlEscaped();
}

}  // namespace

QString html_com_emoji(const QString& texto) {
    const std::u32string s = texto.toStdU32String();
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    std::size_t comum = 0;  // start of the pending run of ordinary text
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == U'\n') {
            html += html_de(s, comum, i - comum) + QStringLiteral("<br>");
            comum = ++i;
            continue;
        }
        const std::size_t n = sequencia_de_emoji(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        html += html_de(s, comum, i - comum) + abertura_do_emoji() + html_de(s, i, n) +
                QStringLiteral("</span>");
        i += n;
        comum = i;
    }
    html += html_de(s, comum, s.size() - comum) + QStringLiteral("</span>");
    return html;
}

bool tem_emoji(const QString& texto) {
    const std::u32string s = texto.toStdU32String();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (sequencia_de_emoji(s, i) > 0) return true;
    }
    return false;
}

void definir_texto(QLabel* rotulo, const QString& texto) {
    // The usage cards are given their texts every few seconds, mostly the texts they already
    // show; a label given a text anew lays it out again, and the page with it.
    if (const QVariant atual = rotulo->property("texto"); atual.isValid() && atual == texto) return;
    rotulo->setProperty("texto", texto);
    // Rich text is parsed, styled and laid out as a document at every change; a text without
    // emoji needs none of it.
    if (!tem_emoji(texto)) {
        rotulo->setTextFormat(Qt::PlainText);
        rotulo->setText(texto);
        return;
    }
    rotulo->setTextFormat(Qt::RichText);
    rotulo->setText(html_com_emoji(texto));
}

QString texto_do_rotulo(const QLabel* rotulo) { return rotulo->property("texto").toString(); }

}  // namespace veltrim
