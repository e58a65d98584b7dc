// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrim {

// Length of the well-formed UTF-8 character at the start of `bytes` (no overlong forms,
// surrogates or code points past U+10FFFF), or 0 when it does not start with one.
std::size_t comprimento_utf8(std::string_view bytes);

// One well-formed character (as comprimento_utf8 delimits it) that is a C0 control, DEL or a C1
// control (U+0080 to U+009F, written C2 80 to C2 9F).
bool eh_controle(std::string_view caractere);

// `bytes` as valid UTF-8: every byte that does not belong to a well-formed character becomes
// U+FFFD, so nothing is dropped. With `sem_controles`, control characters are replaced too.
std::string utf8_valido(std::string_view bytes, bool sem_controles = false);

// `texto` without the ASCII white space at either end.
std::string_view aparado(std::string_view texto);

// The fields of `linha` between runs of ASCII white space.
std::vector<std::string_view> campos(std::string_view linha);

// CRLF and lone CR become LF.
std::string com_quebras_lf(std::string_view texto);

}  // namespace veltrim
