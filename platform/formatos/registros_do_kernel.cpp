// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formatos/registros_do_kernel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace veltrim {

namespace {

using Gravidade = LeitorDeRelatos::Gravidade;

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

// "EDAC MC<n>: <count> UE " anywhere in the text (edac_mc.c).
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

// Records that are whole reports of an uncorrected memory error by themselves.
bool relato_avulso(std::string_view texto) {
    return texto.starts_with("Memory failure: 0x") || relato_edac_nao_corrigido(texto);
}

bool contem_sem_caixa(std::string_view texto, std::string_view minusculas) {
    return std::search(texto.begin(), texto.end(), minusculas.begin(), minusculas.end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       }) != texto.end();
}

bool fala_de_memoria(std::string_view texto) {
    return contem_sem_caixa(texto, "memory") || contem_sem_caixa(texto, "dram");
}

// What follows "[Hardware Error]:" and the CPER indentation; nothing when the tag is missing.
std::optional<std::string_view> depois_da_etiqueta(std::string_view texto) {
    constexpr std::string_view ETIQUETA = "[Hardware Error]:";
    const auto pos = texto.find(ETIQUETA);
    if (pos == std::string_view::npos) return {};
    auto resto = texto.substr(pos + ETIQUETA.size());
    resto.remove_prefix(std::min(resto.find_first_not_of(' '), resto.size()));
    return resto;
}

// core.c prints MCi_STATUS with %016Lx, so bit 61 (UC) is bit 1 of the first digit.
std::optional<bool> status_nao_corrigido(std::string_view status) {
    if (status.size() != 16 || !std::all_of(status.begin(), status.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        })) {
        return {};
    }
    int primeiro = 0;
    std::from_chars(status.data(), status.data() + 1, primeiro, 16);
    return (primeiro & 0x2) != 0;
}

// "CPU <n>: Machine Check[ Exception]: <mcgstatus> Bank <n>: <status>" (core.c).
std::optional<bool> machine_check_nao_corrigido(std::string_view resto) {
    constexpr std::string_view BANCO = " Bank ";
    const auto banco = resto.find(BANCO);
    if (!resto.starts_with("CPU ") || resto.find(": Machine Check") == std::string_view::npos ||
        banco == std::string_view::npos) {
        return {};
    }
    std::size_t i = banco + BANCO.size();
    if (!digitos(resto, i) || !tem_prefixo(resto, i, ": ")) return {};
    return status_nao_corrigido(resto.substr(i + 2));
}

Gravidade gravidade(bool conta) { return conta ? Gravidade::conta : Gravidade::nao_conta; }

// The line that starts a report, by what follows its tag.
std::optional<Gravidade> inicio_de_relato(std::string_view resto) {
    // AMD's decoder (mce_amd.c) opens each report with its severity.
    if (resto.starts_with("Uncorrected, ") || resto.starts_with("System Fatal error.")) {
        return Gravidade::conta;
    }
    if (resto.starts_with("Corrected error, no action required.") ||
        resto.starts_with("Deferred error, no action required.") ||
        resto.starts_with("Machine check events logged")) {
        return Gravidade::nao_conta;
    }
    // GHES (ghes.c): the severity comes a line or two later.
    if (resto.starts_with("Hardware error from APEI Generic Hardware Error Source:")) {
        return Gravidade::pendente;
    }
    if (const auto uc = machine_check_nao_corrigido(resto)) return gravidade(*uc);
    return std::nullopt;
}

// CPER's "event severity: <s>" (cper.c): recoverable and fatal count; corrected and info do not.
std::optional<bool> severidade_cper(std::string_view resto) {
    constexpr std::string_view SEVERIDADE = "event severity: ";
    if (!resto.starts_with(SEVERIDADE)) return {};
    resto.remove_prefix(SEVERIDADE.size());
    return resto.starts_with("fatal") || resto.starts_with("recoverable");
}

}  // namespace

std::optional<std::string> LeitorDeRelatos::ler(std::string_view texto) {
    // A boot's first record: no report goes on across a reboot.
    if (texto.starts_with("Linux version ")) {
        relato_.reset();
        return std::nullopt;
    }
    if (relato_avulso(texto)) return std::string(texto);
    const auto resto = depois_da_etiqueta(texto);
    if (!resto) return std::nullopt;
    seguir(texto, *resto);
    return anunciar();
}

void LeitorDeRelatos::seguir(std::string_view texto, std::string_view resto) {
    auto inicio = inicio_de_relato(resto);
    if (const auto severidade = severidade_cper(resto)) {
        if (relato_ && relato_->gravidade == Gravidade::pendente) {
            relato_->gravidade = gravidade(*severidade);
        } else {
            // BERT prints no GHES line: each of its records starts here.
            inicio = gravidade(*severidade);
        }
    }
    if (inicio) relato_ = Relato{std::string(texto), *inicio};
    if (relato_ && fala_de_memoria(texto)) relato_->de_memoria = true;
}

std::optional<std::string> LeitorDeRelatos::anunciar() {
    if (!relato_ || relato_->anunciado || relato_->gravidade != Gravidade::conta ||
        (tipo_ == ErroDeHardware::memoria && !relato_->de_memoria)) {
        return std::nullopt;
    }
    relato_->anunciado = true;
    return relato_->primeira_linha;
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
