// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/automato_de_sufixos.h"

namespace veltrim {

namespace {

// A symbol that is no byte, so no string asked about can cross from one text into the next,
// whatever bytes the texts hold.
constexpr std::uint16_t SEPARADOR = 0x100;

}  // namespace

AutomatoDeSufixos::AutomatoDeSufixos(const std::vector<std::string>& textos)
    : vazio_(textos.empty()) {
    std::size_t total = 0;
    for (const auto& t : textos) total += t.size() + 1;
    estados_.reserve(2 * total + 1);
    estados_.push_back({});
    for (const auto& t : textos) {
        for (char c : t) acrescentar(static_cast<std::uint8_t>(c));
        acrescentar(SEPARADOR);
    }
}

int AutomatoDeSufixos::transicao(int estado, Simbolo simbolo) const {
    for (const auto& [s, destino] : estados_[static_cast<std::size_t>(estado)].transicoes) {
        if (s == simbolo) return destino;
    }
    return -1;
}

// The classic online construction, one symbol at a time.
void AutomatoDeSufixos::acrescentar(Simbolo simbolo) {
    const int novo = static_cast<int>(estados_.size());
    estados_.push_back({estados_[static_cast<std::size_t>(ultimo_)].comprimento + 1, -1, {}});
    int p = ultimo_;
    while (p != -1 && transicao(p, simbolo) == -1) {
        estados_[static_cast<std::size_t>(p)].transicoes.emplace_back(simbolo, novo);
        p = estados_[static_cast<std::size_t>(p)].ligacao;
    }
    if (p == -1) {
        estados_[static_cast<std::size_t>(novo)].ligacao = 0;
    } else {
        const int q = transicao(p, simbolo);
        if (estados_[static_cast<std::size_t>(p)].comprimento + 1 ==
            estados_[static_cast<std::size_t>(q)].comprimento) {
            estados_[static_cast<std::size_t>(novo)].ligacao = q;
        } else {
            const int clone = static_cast<int>(estados_.size());
            Estado copia = estados_[static_cast<std::size_t>(q)];
            copia.comprimento = estados_[static_cast<std::size_t>(p)].comprimento + 1;
            estados_.push_back(std::move(copia));
            while (p != -1 && transicao(p, simbolo) == q) {
                for (auto& [s, destino] : estados_[static_cast<std::size_t>(p)].transicoes) {
                    if (s == simbolo) destino = clone;
                }
                p = estados_[static_cast<std::size_t>(p)].ligacao;
            }
            estados_[static_cast<std::size_t>(q)].ligacao = clone;
            estados_[static_cast<std::size_t>(novo)].ligacao = clone;
        }
    }
    ultimo_ = novo;
}

bool AutomatoDeSufixos::contem(std::string_view trecho) const {
    // The empty string lies inside every text, and there is none when there are no texts.
    if (vazio_) return false;
    int estado = 0;
    for (char c : trecho) {
        estado = transicao(estado, static_cast<std::uint8_t>(c));
        if (estado == -1) return false;
    }
    return true;
}

}  // namespace veltrim
