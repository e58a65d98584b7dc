// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/mensagens_do_sistema_linux.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/arquivos.h"

namespace veltrim {

namespace {

// The C library's text, in the language of the user's locale (English where none is set): the
// words a search or a support person recognises.
std::string palavras_do_sistema(int erro) {
    return std::error_code(erro, std::generic_category()).message();
}

std::string com_as_palavras_do_sistema(std::string_view frase, int erro) {
    return std::string(frase) + " (" + palavras_do_sistema(erro) + ")";
}

std::string_view frase_do_erro(int erro) {
    switch (erro) {
        case ENOENT:
            return "o arquivo não existe";
        case EACCES:
            return "este usuário não tem permissão de acesso; tente como administrador";
        case EPERM:
            return "a operação não é permitida a este usuário; tente como administrador";
        case ENOSPC:
            return "o disco está cheio; libere espaço e tente de novo";
        case EDQUOT:
            return "a cota de disco deste usuário acabou; libere espaço e tente de novo";
        case EROFS:
            return "o disco só permite leitura";
        case EIO:
            return "falha de leitura ou escrita no aparelho; verifique o disco e os cabos";
        case ENODEV:
        case ENXIO:
            return "o aparelho não existe ou foi desligado";
        case EBUSY:
            return "o aparelho está ocupado; tente de novo mais tarde";
        case EAGAIN:
            return "o recurso está ocupado no momento; tente de novo";
        case ENOMEM:
            return "falta memória; feche outros programas e tente de novo";
        case EMFILE:
        case ENFILE:
            return "há arquivos abertos demais; feche outros programas e tente de novo";
        case ENOTDIR:
            return "um trecho do caminho não é uma pasta";
        case EISDIR:
            return "o caminho é uma pasta, não um arquivo";
        case EPIPE:
            return "o programa que recebia a saída foi fechado";
        case ETIMEDOUT:
            return "o tempo de espera acabou; tente de novo";
        case ECONNREFUSED:
            return "a conexão foi recusada; verifique se o serviço está rodando";
        default:
            return {};
    }
}

}  // namespace

std::string mensagem_do_sistema(int erro) {
    const auto frase = frase_do_erro(erro);
    if (frase.empty())
        return com_as_palavras_do_sistema("o sistema informou o erro " + std::to_string(erro),
                                          erro);
    return com_as_palavras_do_sistema(frase, erro);
}

namespace linux_os {

std::string mensagem_ao_iniciar(int erro) {
    switch (erro) {
        case ENOENT:
            return com_as_palavras_do_sistema(
                "o programa não está instalado; instale-o e tente de novo", erro);
        case EACCES:
        case EPERM:
            return com_as_palavras_do_sistema(
                "o arquivo do programa não pode ser executado; reinstale o programa", erro);
        case ENOEXEC:
            return com_as_palavras_do_sistema(
                "o arquivo não é um programa deste sistema; reinstale o programa", erro);
        default:
            return mensagem_do_sistema(erro);
    }
}

}  // namespace linux_os

}  // namespace veltrim
