// SPDX-License-Identifier: GPL-3.0-or-later
// The seven inventory enumerations the program asks of the operating system. Each lists every
// instance in the order the system gives them; a property the system does not report is absent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace veltrim {

using Texto = std::optional<std::string>;
using Numero = std::optional<std::uint64_t>;

struct Win32_PhysicalMemory {
    Texto BankLabel;
    Numero Speed;  // MHz; absent or 0 when not reported
};

struct Win32_LogicalDisk {
    Texto DeviceID;
    Texto Caption;
};

struct Win32_DesktopMonitor {
    Texto Name;
};

struct Win32_PointingDevice {
    Texto Name;
};

struct Win32_Keyboard {
    Texto Name;
};

// Only adapters with IP enabled are listed.
struct Win32_NetworkAdapterConfiguration {
    Texto Description;
};

struct Win32_PnPSignedDriver {
    Texto DeviceName;
    Texto Manufacturer;
    Texto DriverVersion;
};

template <class Registro>
using Lista = Result<std::vector<Registro>>;

// How logic asks for one enumeration: the real platform call, or a fake in tests.
template <class Registro>
using Enumeracao = std::function<Lista<Registro>()>;

Lista<Win32_PhysicalMemory> enumerar_memoria_fisica();
Lista<Win32_LogicalDisk> enumerar_discos_logicos();
Lista<Win32_DesktopMonitor> enumerar_monitores();
Lista<Win32_PointingDevice> enumerar_dispositivos_apontadores();
Lista<Win32_Keyboard> enumerar_teclados();
Lista<Win32_NetworkAdapterConfiguration> enumerar_adaptadores_com_ip();
Lista<Win32_PnPSignedDriver> enumerar_drivers_assinados();

}  // namespace veltrim
