// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltrim {

// The monitor's name from its EDID: the first display-name descriptor of the base block whose text
// is not empty (printable ASCII up to the line feed or the first other byte, spaces trimmed), else
// the maker's three-letter code and the product code ("ZLA2F1C"). Nothing only when the base block
// is short, lacks the fixed header or fails its checksum. Extension blocks are not read.
std::optional<std::string> nome_do_edid(std::span<const std::uint8_t> edid);

}  // namespace veltrim
