// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrim {

// The suffix automaton of a set of texts: it accepts exactly the strings that occur inside at
// least one of them. Built in time linear in their total length; a question costs the length
// of the string asked about.
class AutomatoDeSufixos {
  public:
    explicit AutomatoDeSufixos(const std::vector<std::string>& textos);
    bool contem(std::string_view trecho) const;

  private:
    // A byte of the texts, or the mark that ends each text.
    using Simbolo = std::uint16_t;
    struct Estado {
        int comprimento = 0;
        int ligacao = -1;
        std::vector<std::pair<Simbolo, int>> transicoes;  // few per state: a list is fastest
    };
    int transicao(int estado, Simbolo simbolo) const;
    void acrescentar(Simbolo simbolo);

    std::vector<Estado> estados_;
    int ultimo_ = 0;
    bool vazio_;
};

}  // namespace veltrim
