// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/argumentos_do_qt.h"
#include "app/inicio.h"
#include "platform/processos.h"
#include "platform/programa.h"

int main(int argc, char** argv) {
    veltrim::um_heap_para_todas_as_threads();
    veltrim::encerrar_processos_filhos_nos_sinais();
    veltrim::ArgumentosDoQt argumentos(argc, argv);
    QApplication app(argumentos.argc(), argumentos.argv());
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.veltrim.diagnostico"));
    const int status = veltrim::executar(app);
    // Detached jobs may still be running: leaving without static destructors keeps them from
    // touching objects that are being torn down, and the tools they wait for end with them.
    veltrim::encerrar_processos_filhos();
    std::fflush(nullptr);
    std::_Exit(status);
}
