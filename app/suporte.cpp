// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/suporte.h"

#include <QDesktopServices>

namespace veltrim {

namespace {

QUrl pagina(const char* caminho) { return QUrl(QString(SITE_DE_SUPORTE) + caminho); }

}  // namespace

void abrir_no_navegador(const QUrl& endereco) { QDesktopServices::openUrl(endereco); }

void abrir_chamado(const AbrirEndereco& abrir) { abrir(pagina("/jobs-1")); }

void abrir_drivers(const AbrirEndereco& abrir) { abrir(pagina("/drivers")); }

}  // namespace veltrim
