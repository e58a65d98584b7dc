// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icone.h"

#include <QIcon>

#include "core/recursos.h"

namespace veltrim {

QString caminho_do_icone() { return QString::fromStdString(resource_path("logo.ico")); }

const QIcon& icone_do_programa() {
    static const QIcon icone(caminho_do_icone());
    return icone;
}

}  // namespace veltrim
