// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/com.h"

namespace veltrim {

// Linux has no component services to prepare.
void inicializar_com() {}

}  // namespace veltrim
