// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace veltrim {

// Unicode lower-case mapping of UTF-8 text ("ÁUDIO HD" → "áudio hd"), as the Unicode character
// database defines it, independent of the user's locale.
std::string minusculas(std::string_view texto);

}  // namespace veltrim
