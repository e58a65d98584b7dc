// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIcon;

namespace veltrim {

QString caminho_do_icone();

// The windows' icon: logo.ico holds seven sizes, all of them decoded when an icon is made of it,
// so the program makes it once and every window shares it. Null when the file cannot be read.
// On the UI thread.
const QIcon& icone_do_programa();

}  // namespace veltrim
