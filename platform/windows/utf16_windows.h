// SPDX-License-Identifier: GPL-3.0-or-later
// The program's text is UTF-8; the Windows API's is UTF-16.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrim::windows_os {

// Ill-formed input (bytes outside UTF-8, unpaired surrogates) becomes U+FFFD, so nothing is lost
// silently.
std::wstring para_utf16(std::string_view utf8);
std::string para_utf8(std::wstring_view utf16);

std::string caminho_em_utf8(const std::filesystem::path& caminho);

}  // namespace veltrim::windows_os
