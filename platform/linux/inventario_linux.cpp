// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/inventario_linux.h"

#include <libudev.h>

#include <memory>
#include <set>
#include <system_error>

#include "platform/arquivos.h"
#include "platform/formatos/mountinfo.h"
#include "platform/formatos/smbios.h"
#include "platform/formatos/udev_memoria.h"

namespace veltrim::linux_os {

namespace fs = std::filesystem;

namespace {

// Properties of the DMI device in the udev database; empty when udev is not running (a
// container) or has not described the device.
PropriedadesUdev propriedades_udev_do_dmi() {
    PropriedadesUdev props;
    std::unique_ptr<udev, decltype(&udev_unref)> contexto(udev_new(), &udev_unref);
    if (!contexto) return props;
    std::unique_ptr<udev_device, decltype(&udev_device_unref)> dispositivo(
        udev_device_new_from_syspath(contexto.get(), "/sys/devices/virtual/dmi/id"),
        &udev_device_unref);
    if (!dispositivo) return props;
    udev_list_entry* entrada = nullptr;
    udev_list_entry_foreach(entrada, udev_device_get_properties_list_entry(dispositivo.get())) {
        const char* nome = udev_list_entry_get_name(entrada);
        const char* valor = udev_list_entry_get_value(entrada);
        if (nome && valor) props.emplace(nome, valor);
    }
    return props;
}

bool sem_acesso(std::error_code erro) {
    return erro == std::errc::no_such_file_or_directory || erro == std::errc::permission_denied ||
           erro == std::errc::operation_not_permitted;
}

// The whole disk behind a block device directory of sysfs: a partition's parent, else itself.
std::string disco_inteiro(const fs::path& dispositivo) {
    std::error_code erro;
    if (fs::exists(dispositivo / "partition", erro)) return dispositivo.parent_path().filename();
    return dispositivo.filename();
}

// The sysfs directory of a mount's block device, or empty when it is not on one (proc, tmpfs,
// network filesystems). Filesystems such as btrfs report an anonymous device number, so the
// source's name is tried second.
fs::path bloco_da_montagem(const fs::path& raiz, const Montagem& m) {
    std::error_code erro;
    auto por_numero =
        raiz / "sys/dev/block" / (std::to_string(m.maior) + ":" + std::to_string(m.menor));
    if (m.maior != 0) {
        auto real = fs::canonical(por_numero, erro);
        if (!erro) return real;
    }
    if (m.origem.rfind("/dev/", 0) == 0) {
        auto real = fs::canonical(raiz / "sys/class/block" / fs::path(m.origem).filename(), erro);
        if (!erro) return real;
    }
    return {};
}

}  // namespace

Lista<Win32_PhysicalMemory> ler_memoria_fisica(const fs::path& raiz) {
    const auto tabela = raiz / "sys/firmware/dmi/tables/DMI";
    auto leitura = ler_arquivo(tabela);
    if (!leitura.erro) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(leitura.conteudo.data());
        return memoria_do_smbios({bytes, leitura.conteudo.size()});
    }
    if (!sem_acesso(leitura.erro)) return falha_de_leitura(tabela, leitura.erro);
    return memoria_das_propriedades_udev(propriedades_udev_do_dmi());
}

Lista<Win32_LogicalDisk> ler_discos_logicos(const fs::path& raiz) {
    const auto caminho = raiz / "proc/self/mountinfo";
    auto leitura = ler_arquivo(caminho);
    if (leitura.erro) return falha_de_leitura(caminho, leitura.erro);
    std::vector<Win32_LogicalDisk> discos;
    std::set<std::string> vistos;
    for (const auto& m : ler_mountinfo(leitura.conteudo)) {
        auto bloco = bloco_da_montagem(raiz, m);
        if (bloco.empty()) continue;
        auto device = "/dev/" + disco_inteiro(bloco);
        if (vistos.insert(device).second) discos.push_back({device, m.ponto});
    }
    return discos;
}

}  // namespace veltrim::linux_os

namespace veltrim {

Lista<Win32_PhysicalMemory> enumerar_memoria_fisica() { return linux_os::ler_memoria_fisica("/"); }
Lista<Win32_LogicalDisk> enumerar_discos_logicos() { return linux_os::ler_discos_logicos("/"); }

}  // namespace veltrim
