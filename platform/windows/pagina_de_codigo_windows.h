// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace veltrim::windows_os {

// Text that a console program wrote in the code page `pagina` (850, 1252, 65001...), as UTF-8.
// Bytes that are no character of that page become the system's replacement character (U+FFFD
// for UTF-8); text in a page the system does not know is taken as UTF-8. Line endings are kept.
std::string texto_da_pagina_de_codigo(std::string_view bytes, unsigned pagina);

}  // namespace veltrim::windows_os
