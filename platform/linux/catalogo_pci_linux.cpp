// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/catalogo_pci_linux.h"

// A C header without its own extern "C".
extern "C" {
#include <pci/pci.h>
}

#include <charconv>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/utf8.h"

namespace veltrim::linux_os {

namespace {

// libpci reports a broken id file through an error callback it declares never to return; its
// default one ends the process. Ours jumps back to the call that let libpci run, recording the
// message on the way. Only libpci's C frames lie between the two, so nothing is left undestroyed.
// The callbacks take no context, so the jump belongs to the thread.
struct Salto {
    std::jmp_buf ponto;
    bool armado = false;
    char mensagem[256] = "";
};

thread_local Salto salto;

void guardar_mensagem(const char* formato, std::va_list argumentos) {
    if (salto.armado) std::vsnprintf(salto.mensagem, sizeof salto.mensagem, formato, argumentos);
}

// The GNU spelling, because clang makes it part of the function's type, as libpci's field wants.
__attribute__((noreturn)) void erro_da_libpci(char* formato, ...) {
    // Every call into libpci that can report an error runs inside sem_sair.
    if (!salto.armado) std::abort();
    std::va_list argumentos;
    va_start(argumentos, formato);
    guardar_mensagem(formato, argumentos);
    va_end(argumentos);
    std::longjmp(salto.ponto, 1);
}

void aviso_da_libpci(char* formato, ...) {
    std::va_list argumentos;
    va_start(argumentos, formato);
    guardar_mensagem(formato, argumentos);
    va_end(argumentos);
}

void depuracao_da_libpci(char*, ...) {}

// Runs `chamada`, and tells whether it ended normally; when libpci reported an error instead,
// its message goes to `problema`.
template <class Chamada>
bool sem_sair(std::string& problema, Chamada chamada) {
    salto.mensagem[0] = '\0';
    salto.armado = true;
    if (setjmp(salto.ponto) != 0) {
        salto.armado = false;
        problema = aparado(salto.mensagem);
        return false;
    }
    chamada();
    salto.armado = false;
    if (salto.mensagem[0] != '\0') problema = aparado(salto.mensagem);
    return true;
}

}  // namespace

std::optional<unsigned> id_pci(std::string_view texto) {
    if (texto.starts_with("0x")) texto.remove_prefix(2);
    unsigned valor = 0;
    const char* fim = texto.data() + texto.size();
    auto [parou, erro] = std::from_chars(texto.data(), fim, valor, 16);
    if (erro != std::errc{} || parou != fim || valor > 0xffff) return std::nullopt;
    return valor;
}

void CatalogoPci::Liberar::operator()(pci_access* acesso) const { pci_cleanup(acesso); }

CatalogoPci::CatalogoPci(const std::filesystem::path& arquivo_pci_ids)
    : arquivo_(arquivo_pci_ids.string()), acesso_(pci_alloc()) {
    // Without pci_init these stay null, and libpci calls them without checking.
    acesso_->error = erro_da_libpci;
    acesso_->warning = aviso_da_libpci;
    acesso_->debug = depuracao_da_libpci;
    acesso_->id_lookup_mode = 0;  // no cache of names once fetched from the network
    pci_set_name_list_path(acesso_.get(), arquivo_.data(), 0);
    int carregou = 0;
    if (!sem_sair(problema_, [&] { carregou = pci_load_name_list(acesso_.get()); })) return;
    carregado_ = carregou != 0;
    if (!carregado_) problema_ = "não foi possível abrir a lista de ids PCI " + arquivo_;
}

std::optional<std::string> CatalogoPci::nome_do_fabricante(unsigned vendor) {
    return procurar(PCI_LOOKUP_VENDOR, vendor, 0);
}

std::optional<std::string> CatalogoPci::nome_do_dispositivo(unsigned vendor, unsigned device) {
    return procurar(PCI_LOOKUP_DEVICE, vendor, device);
}

std::optional<std::string> CatalogoPci::procurar(int tipo, unsigned vendor, unsigned device) {
    if (!carregado_) return std::nullopt;
    char nome[256];
    const char* achado = nullptr;
    // A vendor lookup reads one id; libpci leaves the second unread.
    const auto chamada = [&] {
        achado = pci_lookup_name(acesso_.get(), nome, sizeof nome,
                                 tipo | PCI_LOOKUP_NO_NUMBERS | PCI_LOOKUP_NO_HWDB,
                                 static_cast<int>(vendor), static_cast<int>(device));
    };
    // libpci reads the file again when the first reading found no names at all.
    if (!sem_sair(problema_, chamada)) carregado_ = false;
    if (!carregado_ || !achado) return std::nullopt;
    return utf8_valido(achado, true);
}

}  // namespace veltrim::linux_os
