// SPDX-License-Identifier: GPL-3.0-or-later
// Vendor and device names of PCI ids, from a pci.ids file read through libpci.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct pci_access;

namespace veltrim::linux_os {

// A 16-bit PCI id as sysfs writes it ("0x8086"), already trimmed; nothing when it is not one.
std::optional<unsigned> id_pci(std::string_view texto);

// Names from a pci.ids file, looked up through libpci. Only that file is asked (not udev's copy,
// a cache or the network), so the answer depends on nothing else. A file that is missing or
// broken leaves every name unknown and says why in problema(); it never ends the process, as
// libpci's own error handler would.
class CatalogoPci {
  public:
    explicit CatalogoPci(const std::filesystem::path& arquivo_pci_ids);
    // libpci keeps a pointer into arquivo_, so the catalogue stays where it was made.
    CatalogoPci(CatalogoPci&&) = delete;
    CatalogoPci& operator=(CatalogoPci&&) = delete;

    // The vendor's name in the file, or nothing when the file does not list it.
    std::optional<std::string> nome_do_fabricante(unsigned vendor);

    // The device's name in the file, or nothing when the file does not list it.
    std::optional<std::string> nome_do_dispositivo(unsigned vendor, unsigned device);

    // What went wrong with the file, empty when nothing did.
    const std::string& problema() const { return problema_; }

  private:
    struct Liberar {
        void operator()(pci_access* acesso) const;
    };
    // One libpci lookup of kind `tipo` (PCI_LOOKUP_VENDOR or PCI_LOOKUP_DEVICE).
    std::optional<std::string> procurar(int tipo, unsigned vendor, unsigned device);

    std::string arquivo_;
    std::unique_ptr<pci_access, Liberar> acesso_;
    bool carregado_ = false;
    std::string problema_;
};

}  // namespace veltrim::linux_os
