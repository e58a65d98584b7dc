// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/arquivos.h"
#include "platform/processos.h"
#include "platform/utf8.h"

extern char** environ;

namespace veltrim {

namespace {

Failure nao_iniciado(const std::string& programa, int erro) {
    return {"não foi possível iniciar " + programa + ": " + mensagem_do_sistema(erro)};
}

// Closes a descriptor pair on every way out.
struct Cano {
    int fds[2] = {-1, -1};
    ~Cano() {
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
    void fechar(int i) {
        ::close(fds[i]);
        fds[i] = -1;
    }
};

struct AcoesDeArquivo {
    posix_spawn_file_actions_t acoes;
    AcoesDeArquivo() { posix_spawn_file_actions_init(&acoes); }
    ~AcoesDeArquivo() { posix_spawn_file_actions_destroy(&acoes); }
};

// Reads until end of file, so a child that writes a lot never blocks on a full pipe.
std::string ler_tudo(int fd) {
    std::string dados;
    char bloco[65536];
    for (;;) {
        ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n > 0) {
            dados.append(bloco, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return dados;
        }
    }
}

int esperar(pid_t pid) {
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    return estado;
}

}  // namespace

bool terminou_bem(const ProcessoConcluido& p) { return p.sinal == 0 && p.status == 0; }

std::string descrever_termino(const ProcessoConcluido& p) {
    if (p.sinal != 0) return "foi interrompido pelo sinal " + std::to_string(p.sinal);
    return "terminou com status " + std::to_string(p.status);
}

Result<ProcessoConcluido> executar_processo(const std::string& programa,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso) {
    Cano cano;
    if (::pipe2(cano.fds, O_CLOEXEC) != 0) return nao_iniciado(programa, errno);

    AcoesDeArquivo arquivos;
    posix_spawn_file_actions_addopen(&arquivos.acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&arquivos.acoes, cano.fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&arquivos.acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing of this program's own leaks into the child, whatever its flags.
    posix_spawn_file_actions_addclosefrom_np(&arquivos.acoes, STDERR_FILENO + 1);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // glibc's posix_spawn returns exec's own error: a missing or non-executable file is told
    // apart here, not hidden in an exit status.
    const int erro =
        ::posix_spawn(&pid, programa.c_str(), &arquivos.acoes, nullptr, argv.data(), environ);
    if (erro != 0) return nao_iniciado(programa, erro);
    cano.fechar(1);

    const std::string bruto = ler_tudo(cano.fds[0]);
    const int estado = esperar(pid);
    ProcessoConcluido concluido;
    if (WIFSIGNALED(estado)) {
        concluido.sinal = WTERMSIG(estado);
    } else {
        concluido.status = WEXITSTATUS(estado);
    }
    concluido.saida = com_quebras_lf(utf8_valido(bruto));
    return concluido;
}

}  // namespace veltrim
