// SPDX-License-Identifier: GPL-3.0-or-later
// The search for pending driver updates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrim {

// The titles found, in the search's order. A search that fails part-way keeps the titles it had
// collected and says why in `falha`.
struct BuscaDeAtualizacoes {
    std::vector<std::string> titulos;
    std::optional<std::string> falha;
};

BuscaDeAtualizacoes buscar_atualizacoes_de_drivers();

// On Windows the search is the update agent's, with these criteria.
inline constexpr std::string_view CRITERIOS_DA_BUSCA = "Type='Driver' AND IsInstalled=0";

}  // namespace veltrim
