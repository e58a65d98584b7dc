// SPDX-License-Identifier: GPL-3.0-or-later
// veltrim-leitor.exe: on Windows, the disk reports that need the administrator's rights, for a
// program that runs without them (smartctl opens SATA, SCSI and USB disks for reading and writing,
// which a standard user, and an administrator under UAC, may not). Started elevated through one
// UAC prompt only when the user asks, so, like the Linux reader, it trusts nothing from its
// caller: the same jobs' words and refusals (pedido.h), of which the kernel-log job has no
// meaning here and is refused; only the SMART tool beside it in the program's folder (the program
// starts it only from a folder that only the administrators can change, that of the install for
// all users); a report only of a disk that tool's own scan has just listed. It
// bounds itself: each SMART run and the whole reader have a deadline (limites.h). Its answer is
// in the framing of resposta.h, on standard output or, with "--tubo NAME" first, written to the
// named pipe the caller created for it. The caller creates it, not the reader: as the first
// instance of a name with a random part that only the Administrators may open, no other process
// can have made that pipe first to read the answer or write one of its own, and the caller checks
// that the client is the reader it started. A refusal is
// a sentence on standard error and the status STATUS_RECUSADO.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ajudantes/leitor/limites.h"
#include "ajudantes/leitor/pedido.h"
#include "ajudantes/leitor/resposta.h"
#include "ajudantes/leitor/tarefas.h"
#include "ajudantes/leitor/trabalhos.h"
#include "ajudantes/leitor/tubo.h"
#include "platform/processos.h"
#include "platform/programa.h"
#include "platform/smartctl.h"
#include "platform/windows/handle_windows.h"

namespace {

using namespace veltrim;

int recusar(std::string_view motivo) {
    const std::string texto = "veltrim-leitor: pedido recusado: " + std::string(motivo) +
                              "\nUso: veltrim-leitor " + std::string(leitor::TAREFA_DISCOS) +
                              " | " + std::string(leitor::TAREFA_RELATORIO) +
                              " DISPOSITIVO [TIPO]\n";
    std::fwrite(texto.data(), 1, texto.size(), stderr);
    std::fflush(stderr);
    return linux_os::STATUS_RECUSADO;
}

// Where the answer goes: the caller's pipe, or standard output.
class Destino {
  public:
    explicit Destino(HANDLE tubo) : tubo_(tubo) {}

    bool escrever(std::string_view texto) {
        if (!tubo_) {
            const bool escrito = std::fwrite(texto.data(), 1, texto.size(), stdout) == texto.size();
            return std::fflush(stdout) == 0 && escrito;
        }
        while (!texto.empty()) {
            DWORD escritos = 0;
            const auto pedaco = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 64 * 1024));
            if (!WriteFile(tubo_.get(), texto.data(), pedaco, &escritos, nullptr)) return false;
            texto.remove_prefix(escritos);
        }
        return FlushFileBuffers(tubo_.get()) != 0;
    }

  private:
    windows_os::Handle tubo_;
};

// The caller's pipe, opened for writing only. At identification level: a pipe's server may act
// as its client, and this client is elevated.
HANDLE abrir_tubo(const std::string& nome) {
    const std::wstring largo(nome.begin(), nome.end());
    return CreateFileW(largo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const auto inicio = std::chrono::steady_clock::now();
    _setmode(_fileno(stdout), _O_BINARY);
    // What nothing else bounds (a tool stuck in a driver call) ends with the whole reader.
    std::thread([] {
        std::this_thread::sleep_for(leitor::PRAZO_TOTAL);
        std::_Exit(EXIT_FAILURE);
    }).detach();
    std::vector<std::string_view> argumentos(argv + std::min(argc, 1), argv + argc);
    HANDLE tubo = INVALID_HANDLE_VALUE;
    if (!argumentos.empty() && argumentos.front() == leitor::OPCAO_DO_TUBO) {
        if (argumentos.size() < 2 || !leitor::nome_de_tubo_valido(argumentos[1]))
            return recusar("nome de tubo inválido");
        tubo = abrir_tubo(std::string(argumentos[1]));
        if (tubo == INVALID_HANDLE_VALUE) return recusar("o tubo de quem pediu não abre");
        argumentos.erase(argumentos.begin(), argumentos.begin() + 2);
    }
    Destino destino(tubo);
    const auto pedido = leitor::ler_pedido(argumentos);
    if (!pedido) return recusar(pedido.falha().descricao);
    if (std::holds_alternative<leitor::PedidoDoRegistro>(pedido.valor()))
        return recusar("a tarefa " + std::string(leitor::TAREFA_REGISTRO) +
                       " não se aplica ao Windows");
    if (!destino.escrever(linux_os::SAUDACAO_DO_LEITOR)) return EXIT_FAILURE;
    const auto smartctl =
        (recursos_junto_ao_executavel(pasta_do_executavel()) / nome_do_smartctl()).string();
    if (std::holds_alternative<leitor::PedidoDeDiscos>(pedido.valor()))
        return destino.escrever(leitor::exame_dos_discos(smartctl, inicio)) ? EXIT_SUCCESS
                                                                            : EXIT_FAILURE;
    const auto resposta =
        leitor::relatorio(smartctl, std::get<leitor::PedidoDeRelatorio>(pedido.valor()));
    if (!resposta) return recusar("o dispositivo com esse tipo não está na lista de discos");
    return destino.escrever(*resposta) ? EXIT_SUCCESS : EXIT_FAILURE;
}
