// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrim {

// One line of /proc/<pid>/mountinfo.
struct Montagem {
    unsigned maior = 0;
    unsigned menor = 0;
    std::string ponto;   // mount point, with the kernel's octal escapes undone
    std::string tipo;    // filesystem type
    std::string origem;  // mount source, e.g. /dev/sda2
};

// Lines that do not have the kernel's layout are skipped.
std::vector<Montagem> ler_mountinfo(std::string_view texto);

}  // namespace veltrim
