// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows hardware error events of the "Microsoft-Windows-WHEA-Logger" provider, as
// Get-WinEvent gives each one (its ToXml()), and which card each one is about.
#pragma once

#include <optional>
#include <string_view>

#include "platform/erros_hardware.h"

namespace veltrim {

// The hardware an event is about, from its event id and, for a generic error record, the record
// in its RawData; never from its message, whose words follow the system's language. Nothing for
// the buses, the devices and what is not known.
//
// The ids are those of the provider's manifest (as its Windows 10 copy lists them: the template
// of each id names its component) and, for 4 to 15, of the first WHEA versions, whose ids name the
// machine-check error type:
// - 4 to 15 (machine check: memory hierarchy, TLB, bus, timeout, watchdog, ROM, internal, FRC),
//   18 and 19 (processor core: cache hierarchy, bus/interconnect, TLB, internal parity...), 20 and
//   21 (the AMD northbridge's machine-check bank): the processor. "Memory Hierarchy" is the
//   processor's cache levels, not the memory modules.
// - 22, 23, 46 and 47 ("Component: Memory", a platform memory error section): memory.
// - 16, 17, 40 and 41 (PCI Express), 24, 25, 42 and 43 (PCI/PCI-X bus), 26, 27, 44 and 45
// (PCI/PCI-X
//   device): none.
// - 1, 2 and 3 carry only the record (UEFI's Common Platform Error Record): a platform memory
//   section (memory or memory 2) makes it memory, whatever else it holds (a memory error found by
//   a machine check carries the processor's sections too); otherwise a processor section (generic,
//   x86/x64, Itanium, ARM) makes it the processor. A record a device driver reported (its
//   notification type), such as the storage drivers' reports about a disk, is none.
// The ErrorSource field says only how the error was signalled (a machine check, a corrected
// machine check, the firmware's notice, PCI Express AER): memory errors come by each of them, so
// it names no component and decides nothing.
std::optional<ErroDeHardware> componente_do_evento_whea(std::string_view evento);

struct EventosWhea {
    int eventos = 0;
    bool processador = false;
    bool memoria = false;
};

// Every event in the text, each from "<Event " or "<Event>" to its "</Event>" (on one line, as
// ToXml() gives it, or on many, as Event Viewer shows it), the last one to the end of the text
// when an output cut short lost its end. Text between them is not read.
EventosWhea ler_eventos_whea(std::string_view texto);

}  // namespace veltrim
