// SPDX-License-Identifier: GPL-3.0-or-later
// Linux answers from the kernel's own reports: the system journal's kernel messages, which span
// earlier boots, or, when the journal has none, the kernel ring buffer of this boot. One pass
// over a source answers both kinds: each record goes to a LeitorDeRelatos per kind. The answer of
// each is whether a report counted; the report itself stays in the reading process.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/erros_hardware.h"

namespace veltrim::linux_os {

struct FontesDoRegistro {
    std::vector<std::string> arquivos_do_journal;  // empty: the system journal
    std::string kmsg = "/dev/kmsg";
};

// Whether the log holds an error of each kind, or why it could not be read.
struct LeituraDoRegistro {
    Result<bool> processador;
    Result<bool> memoria;

    const Result<bool>& de(ErroDeHardware tipo) const {
        return tipo == ErroDeHardware::processador ? processador : memoria;
    }
};

// The first line of the first counted report of each kind found so far.
struct Achados {
    std::optional<std::string> processador, memoria;
};

// Far above the longest line the kernel logs (about 1 KiB): a larger field is cut there, so one
// odd entry never costs more memory than this.
inline constexpr std::size_t LIMITE_DO_CAMPO_DO_JOURNAL = 64 * 1024;

// How many entries one opening of the journal reads: its mappings of them are dropped when it is
// closed before the next slice.
inline constexpr std::size_t ENTRADAS_POR_ABERTURA = 20'000;

// How many parts of the journal are read at once, each on a thread of its own.
std::size_t partes_da_leitura();

// Nothing when the journal holds no kernel message this user may read, or a part of it could not
// be read.
std::optional<Achados> erros_no_journal(const std::vector<std::string>& arquivos,
                                        std::size_t partes = partes_da_leitura());

Result<Achados> erros_no_kmsg(const std::string& caminho);

LeituraDoRegistro ler_registro(const FontesDoRegistro& fontes);

// One kind's answer from the same reading, for callers that ask for one.
Result<bool> erro_registrado(ErroDeHardware tipo, const FontesDoRegistro& fontes);

}  // namespace veltrim::linux_os
