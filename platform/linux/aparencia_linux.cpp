// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/aparencia.h"

namespace veltrim {

// fontconfig stands in for missing families and finds missing characters by itself, and picks the
// nearest face of the system's family for a semibold weight.
Aparencia aparencia_do_sistema() { return {"Noto Color Emoji", {}, {}, {}, {}}; }

}  // namespace veltrim
