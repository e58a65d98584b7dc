// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/thread_da_ui.h"

#include <QObject>

namespace veltrim {

void postar_na_ui(QObject* contexto, std::function<void()> operacao) {
    QMetaObject::invokeMethod(contexto, std::move(operacao), Qt::QueuedConnection);
}

}  // namespace veltrim
