// SPDX-License-Identifier: GPL-3.0-or-later
// Kernel log records and the reader that picks out hardware error reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/erros_hardware.h"

namespace veltrim {

struct RegistroDoKernel {
    int prioridade;  // syslog level: 0 emergency ... 7 debug
    std::string_view texto;
};

// Reads kernel records in the order they were logged and says when they hold an uncorrected or
// fatal hardware error report of the kind asked for. The level a record was logged at decides
// nothing: the kernel logs corrected AMD machine checks as emergencies, uncorrected EDAC errors
// as warnings and the previous boot's fatal BERT records as information.
//
// A report spans several records, from the line that starts it to the next start; its lines are
// those that begin with the tag "[Hardware Error]: ", bare or after the kernel's own "mce: " or
// "{n}". It counts when
// - APEI (GHES) or BERT: its "event severity:" is fatal or recoverable (not corrected or info);
// - AMD's decoder: its first line is "Uncorrected, ..." or "System Fatal error." (not
//   "Corrected ..." or "Deferred error ...");
// - a machine check record ("CPU n: Machine Check...: ... Bank n: <status>"): its status has the
//   uncorrected bit (61) set.
// A record of its own is a report too: EDAC's "EDAC MC<n>: <count> UE ..." (not CE) and the memory
// failure handler's outcome for a corrupted page ("Memory failure: 0x...: recovery action for
// ..."; not a page taken offline after corrected errors), both about memory. Every counted report
// counts for the processor; for memory, only those with "memory" or "DRAM" in a line, in any
// letter case.
//
// Each line is matched whole, in the kernel's format, from the start of the message: messages
// about a process quote names it chose (its name first in a segfault's, a file's name, an audit
// record's command), and such a name must never read as a report, nor as a boot's first line.
class LeitorDeRelatos {
  public:
    // A GHES report's severity is pending until its "event severity:" line.
    enum class Gravidade { pendente, conta, nao_conta };

    explicit LeitorDeRelatos(ErroDeHardware tipo) : tipo_(tipo) {}

    // The first line of the report once this record makes it a counted one of the kind asked
    // for; each report is given once.
    std::optional<std::string> ler(std::string_view texto) {
        if (texto.empty() || !pode_comecar_uma_linha_lida(texto.front())) return std::nullopt;
        return ler_linha(texto);
    }

    // Every line the rules read starts with one of these: the boot banner's "L", the memory
    // failure handler's "M", EDAC's "E", the machine check core's "m", GHES's "{" and the bare
    // tag's "[". Nearly every record of a log starts otherwise, and is passed over on that byte.
    static bool pode_comecar_uma_linha_lida(char c) {
        return c == 'L' || c == 'M' || c == 'E' || c == 'm' || c == '{' || c == '[';
    }
    // Whether records still to come can make the open report count: its severity is pending,
    // or, for memory, it counts but has not named memory yet. A reading of part of a log goes on
    // past its end while this holds, so that a report cut by the end is read whole.
    bool espera_mais() const {
        return relato_ && !relato_->anunciado &&
               (relato_->gravidade == Gravidade::pendente ||
                (relato_->gravidade == Gravidade::conta && tipo_ == ErroDeHardware::memoria));
    }

  private:
    std::optional<std::string> ler_linha(std::string_view texto);
    struct Relato {
        std::string primeira_linha;
        Gravidade gravidade;
        bool de_memoria = false;
        bool anunciado = false;
    };

    void seguir(std::string_view texto, std::string_view depois_da_etiqueta);
    std::optional<std::string> anunciar();

    ErroDeHardware tipo_;
    std::optional<Relato> relato_;
};

// One line of the kernel ring buffer as /dev/kmsg gives it: "<prio>,<seq>,<usec>,<flags>;<text>".
// Continuation lines (" KEY=value"), malformed lines and what programs wrote into the buffer
// (a facility other than the kernel's) give nothing.
std::optional<RegistroDoKernel> registro_kmsg(std::string_view linha);

}  // namespace veltrim
