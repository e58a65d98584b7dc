// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux reader behind the list of network adapters with IP enabled: the interfaces come from
// getifaddrs, their descriptions from sysfs and the PCI id list.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/inventario.h"

struct ifaddrs;
struct pci_access;

namespace veltrim::linux_os {

// Product names from a pci.ids file, looked up through libpci. Only that file is asked (not
// udev's copy, a cache or the network), so the answer depends on nothing else. A file that is
// missing or broken leaves every name unknown and says why in problema(); it never ends the
// process, as libpci's own error handler would.
class CatalogoPci {
  public:
    explicit CatalogoPci(const std::filesystem::path& arquivo_pci_ids);
    // libpci keeps a pointer into arquivo_, so the catalogue stays where it was made.
    CatalogoPci(CatalogoPci&&) = delete;
    CatalogoPci& operator=(CatalogoPci&&) = delete;

    // The device's name in the file, or nothing when the file does not list it.
    std::optional<std::string> nome_do_dispositivo(unsigned vendor, unsigned device);

    // What went wrong with the file, empty when nothing did.
    const std::string& problema() const { return problema_; }

  private:
    struct Liberar {
        void operator()(pci_access* acesso) const;
    };
    std::string arquivo_;
    std::unique_ptr<pci_access, Liberar> acesso_;
    bool carregado_ = false;
    std::string problema_;
};

// Names of the interfaces that are up, are not loopback and hold an IPv4 or IPv6 address, once
// each, in the order the list first shows each interface.
std::vector<std::string> interfaces_com_ip(const ifaddrs* lista);

// What the adapter behind `interface` is called: its PCI device's name, a USB device's maker and
// product, or else (virtual interfaces, unknown ids) the interface's own name.
std::string descricao_do_adaptador(const std::filesystem::path& raiz, const std::string& interface,
                                   CatalogoPci& catalogo);

Lista<Win32_NetworkAdapterConfiguration> ler_adaptadores_com_ip(
    const std::filesystem::path& raiz, const ifaddrs* lista,
    const std::filesystem::path& arquivo_pci_ids);

// The same for this computer: getifaddrs, "/" and Debian's /usr/share/misc/pci.ids.
Lista<Win32_NetworkAdapterConfiguration> ler_adaptadores_com_ip_do_sistema();

}  // namespace veltrim::linux_os
