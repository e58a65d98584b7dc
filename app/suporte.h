// SPDX-License-Identifier: GPL-3.0-or-later
// The maker's support pages, opened in the user's default browser.
#pragma once

#include <QUrl>
#include <functional>

class QWidget;

namespace veltrim {

inline constexpr const char* SITE_DE_SUPORTE = "https://www.veltrim.com.br";

// How a page is opened: the desktop's browser, or a stand-in in tests. False when it could not
// be (no browser, or nothing to start one with).
using AbrirEndereco = std::function<bool(const QUrl&)>;
bool abrir_no_navegador(const QUrl& endereco);

// On the UI thread. A page that cannot be opened gets a small message over `janela` with its
// address, which the user can select and copy.
void abrir_chamado(const AbrirEndereco& abrir, QWidget* janela);
void abrir_drivers(const AbrirEndereco& abrir, QWidget* janela);

}  // namespace veltrim
