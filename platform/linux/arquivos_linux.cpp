// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/arquivos.h"

namespace veltrim {

namespace {

std::error_code erro_do_sistema() { return {errno, std::generic_category()}; }

}  // namespace

Leitura ler_arquivo(const std::filesystem::path& caminho) {
    Leitura leitura;
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        leitura.erro = erro_do_sistema();
        return leitura;
    }
    // sysfs and proc files report size 0, so read until end instead of trusting fstat.
    char bloco[8192];
    for (;;) {
        ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n > 0) {
            leitura.conteudo.append(bloco, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            leitura.erro = erro_do_sistema();
            break;
        }
    }
    ::close(fd);
    return leitura;
}

Failure falha_de_leitura(const std::filesystem::path& caminho, std::error_code erro) {
    const auto motivo =
        erro.category() == std::generic_category() || erro.category() == std::system_category()
            ? mensagem_do_sistema(erro.value())
            : erro.message();
    return {"não foi possível ler " + caminho.string() + ": " + motivo};
}

}  // namespace veltrim
