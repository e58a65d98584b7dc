// SPDX-License-Identifier: GPL-3.0-or-later
// The maker's support pages, opened in the user's default browser.
#pragma once

#include <QUrl>
#include <functional>

namespace veltrim {

inline constexpr const char* SITE_DE_SUPORTE = "https://www.veltrim.com.br";

// How a page is opened: the desktop's browser, or a recorder in tests. A browser that cannot
// start is not reported.
using AbrirEndereco = std::function<void(const QUrl&)>;
void abrir_no_navegador(const QUrl& endereco);

void abrir_chamado(const AbrirEndereco& abrir);
void abrir_drivers(const AbrirEndereco& abrir);

}  // namespace veltrim
