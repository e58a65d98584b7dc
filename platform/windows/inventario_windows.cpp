// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inventario.h"
#include "platform/windows/registros_wmi_windows.h"
#include "platform/windows/wmi_windows.h"

namespace veltrim {

namespace {

using namespace windows_os;

template <class Registro>
Lista<Registro> enumerar(const ClasseWmi<Registro>& classe) {
    auto instancias = instancias_wmi(classe.nome, propriedades_de(classe), classe.filtro);
    if (!instancias) return instancias.falha();
    std::vector<Registro> registros;
    for (const auto& propriedades : instancias.valor())
        registros.push_back(registro_de(classe, propriedades));
    return registros;
}

}  // namespace

Lista<Win32_PhysicalMemory> enumerar_memoria_fisica() { return enumerar(MEMORIA_FISICA); }
Lista<Win32_LogicalDisk> enumerar_discos_logicos() { return enumerar(DISCOS_LOGICOS); }
Lista<Win32_DesktopMonitor> enumerar_monitores() { return enumerar(MONITORES); }
Lista<Win32_PointingDevice> enumerar_dispositivos_apontadores() {
    return enumerar(DISPOSITIVOS_APONTADORES);
}
Lista<Win32_Keyboard> enumerar_teclados() { return enumerar(TECLADOS); }
Lista<Win32_NetworkAdapterConfiguration> enumerar_adaptadores_com_ip() {
    return enumerar(ADAPTADORES_COM_IP);
}
Lista<Win32_PnPSignedDriver> enumerar_drivers_assinados() { return enumerar(DRIVERS_ASSINADOS); }

}  // namespace veltrim
