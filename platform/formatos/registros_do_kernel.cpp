// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/registros_do_kernel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace veltrim {

namespace {

constexpr int NIVEL_ERR = 3;

bool eh_digito(char c) { return c >= '0' && c <= '9'; }

// Skips one or more digits at `pos`; false when there is none.
bool digitos(std::string_view s, std::size_t& pos) {
    const auto inicio = pos;
    while (pos < s.size() && eh_digito(s[pos])) ++pos;
    return pos > inicio;
}

bool tem_prefixo(std::string_view s, std::size_t pos, std::string_view prefixo) {
    return s.substr(pos, prefixo.size()) == prefixo;
}

// "EDAC MC<n>: <count> UE " anywhere in the text.
bool relato_edac_nao_corrigido(std::string_view texto) {
    constexpr std::string_view EDAC = "EDAC MC";
    for (auto pos = texto.find(EDAC); pos != std::string_view::npos;
         pos = texto.find(EDAC, pos + 1)) {
        std::size_t i = pos + EDAC.size();
        if (digitos(texto, i) && tem_prefixo(texto, i, ": ") && digitos(texto, i += 2) &&
            tem_prefixo(texto, i, " UE")) {
            return true;
        }
    }
    return false;
}

bool fala_de_memoria(std::string_view texto) {
    constexpr std::string_view MEMORY = "memory";
    return std::search(texto.begin(), texto.end(), MEMORY.begin(), MEMORY.end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       }) != texto.end();
}

}  // namespace

bool passa_no_filtro(const RegistroDoKernel& registro, ErroDeHardware tipo) {
    if (registro.prioridade > NIVEL_ERR) return false;
    const bool erro = registro.texto.find("[Hardware Error]") != std::string_view::npos ||
                      relato_edac_nao_corrigido(registro.texto);
    return erro && (tipo == ErroDeHardware::processador || fala_de_memoria(registro.texto));
}

std::optional<RegistroDoKernel> registro_kmsg(std::string_view linha) {
    const auto fim_do_prefixo = linha.find(';');
    if (fim_do_prefixo == std::string_view::npos) return {};
    int prio = 0;
    const auto* fim = linha.data() + fim_do_prefixo;
    auto [p, erro] = std::from_chars(linha.data(), fim, prio);
    // The facility sits above the level's three bits; the kernel's is 0.
    if (erro != std::errc{} || p == fim || *p != ',' || prio < 0 || prio > 7) return {};
    return RegistroDoKernel{prio, linha.substr(fim_do_prefixo + 1)};
}

}  // namespace veltrim
