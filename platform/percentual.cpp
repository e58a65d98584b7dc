// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <cstdlib>

#include "platform/metricas.h"

namespace veltrim {

double percentual(double parte, double todo) {
    if (todo <= 0) return 0.0;
    // Rounded through its decimal form so the value is the nearest double to the one-decimal
    // figure, exactly as a person would round it.
    char buf[32];
    auto fim =
        std::to_chars(buf, buf + sizeof buf, parte / todo * 100.0, std::chars_format::fixed, 1).ptr;
    double valor = 0.0;
    std::from_chars(buf, fim, valor);
    return valor;
}

}  // namespace veltrim
