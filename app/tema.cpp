// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tema.h"

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <array>
#include <utility>

#include "platform/aparencia.h"

namespace veltrim {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> PAPEIS{{
    {"primary", "#2563a8"},
    {"secondary", "#5b6573"},
    {"success", "#2e9e6a"},
    {"info", "#1f8fb3"},
    {"warning", "#e08a1e"},
}};

constexpr const char* FUNDO = "#f4f6f9";

QString folha_de_estilo() {
    QString folha = QStringLiteral(
                        "QWidget#root, QFrame#central_frame, QFrame#main_frame, "
                        "QScrollArea#canvas, QWidget#canvas_window { background: %1; }\n"
                        "QScrollArea#canvas { border: 0; }\n")
                        .arg(FUNDO);
    for (auto [papel, cor] : PAPEIS) {
        const auto p = QString::fromUtf8(papel.data(), static_cast<int>(papel.size()));
        const auto c = QString::fromUtf8(cor.data(), static_cast<int>(cor.size()));
        folha += QStringLiteral(
                     "QLabel[estilo=\"%1\"] { color: %2; }\n"
                     "QPushButton[estilo=\"%1\"] { background: %2; color: white; border: 0;"
                     " border-radius: 4px; padding: 5px; }\n"
                     "QPushButton[estilo=\"%1\"]:hover { background: %2; border: 2px solid "
                     "rgba(0,0,0,40); }\n"
                     "QFrame[estilo=\"%1-card\"] { background: %2; border-radius: 6px; }\n"
                     "QLabel[estilo=\"inverse-%1-card\"] { color: white; background: "
                     "transparent; }\n")
                     .arg(p, c);
    }
    return folha;
}

QStringList lista(const std::vector<std::string>& familias) {
    QStringList qt;
    for (const auto& f : familias) qt << QString::fromStdString(f);
    return qt;
}

// The families that the window's texts name, and the system's default one for those that name
// none (buttons, tables, dialogs), get the system's stand-ins.
void aplicar_fontes(const QApplication& app, const Aparencia& aparencia) {
    const QStringList do_texto = lista(aparencia.substitutas_do_texto);
    if (!do_texto.isEmpty()) {
        for (const QString& familia :
             {QStringLiteral("Segoe UI"), QStringLiteral("Segoe UI Semibold"), app.font().family()})
            QFont::insertSubstitutions(familia, do_texto);
    }
    const QStringList do_emoji = lista(aparencia.substitutas_do_emoji);
    if (!do_emoji.isEmpty())
        QFont::insertSubstitutions(QString::fromStdString(aparencia.familia_de_emoji), do_emoji);
}

}  // namespace

QString cor_do_papel(std::string_view papel) {
    for (auto [nome, cor] : PAPEIS) {
        if (nome == papel) return QString::fromUtf8(cor.data(), static_cast<int>(cor.size()));
    }
    return {};
}

void aplicar_tema(QApplication& app) {
    const Aparencia aparencia = aparencia_do_sistema();
    // The style before the style sheet, which draws on the style in place when it is set.
    if (!aparencia.estilo.empty()) QApplication::setStyle(QString::fromStdString(aparencia.estilo));
    aplicar_fontes(app, aparencia);
    app.setStyleSheet(folha_de_estilo());
}

void definir_estilo(QWidget* widget, std::string_view estilo) {
    widget->setProperty("estilo",
                        QString::fromUtf8(estilo.data(), static_cast<int>(estilo.size())));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}  // namespace veltrim
