// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIcon;
class QPixmap;

namespace veltrim {

QString caminho_do_icone();

// The icon of an ICO file, null when its directory cannot be read. Each size is decoded when it is
// asked for and none is kept (see icone.cpp).
QIcon icone_de_ico(const QString& caminho);

// The image of a PNG file, null when it cannot be read; the same pixels as QPixmap(caminho).
QPixmap pixmap_de_png(const QString& caminho);

// The windows' icon, logo.ico's seven sizes, made once and shared by every window. Null when the
// file cannot be read. On the UI thread.
const QIcon& icone_do_programa();

}  // namespace veltrim
