// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltrim {

// The monitor's name from its EDID: the display-name descriptor of the base block, else the
// maker's three-letter code and the product code ("ZLA2F1C"). Nothing when the base block is short,
// lacks the fixed header or fails its checksum, or when there is no name and the maker's code is
// not three letters. Extension blocks are not read.
std::optional<std::string> nome_do_edid(std::span<const std::uint8_t> edid);

}  // namespace veltrim
