// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest window of the same size as the program's, so its memory is the floor to compare to.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget janela;
    janela.resize(1000, 800);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(new QLabel(QStringLiteral("Janela mínima")));
    janela.show();
    return app.exec();
}
