// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/tubo_do_leitor_windows.h"

#include <bcrypt.h>
#include <sddl.h>

#include <cstdint>

#include "ajudantes/leitor/resposta.h"
#include "ajudantes/leitor/tubo.h"
#include "platform/arquivos.h"
#include "platform/processos.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim::windows_os {

namespace {

Failure falha_do_sistema(const std::string& o_que, DWORD erro) {
    return {o_que + ": " + mensagem_do_sistema(static_cast<int>(erro))};
}

// Protected, so nothing is inherited; for the Administrators alone, the rights to write and those
// that opening asks for with them (CreateFile adds the reading of attributes): FILE_GENERIC_WRITE
// and FILE_READ_ATTRIBUTES. The pipe's own handle reads without being checked against it.
constexpr wchar_t ACESSO_DO_TUBO[] = L"D:P(A;;0x120196;;;BA)";

using Prazo = std::chrono::steady_clock::time_point;

DWORD restante(Prazo fim) {
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
        fim - std::chrono::steady_clock::now());
    return falta.count() > 0 ? static_cast<DWORD>(falta.count()) : 0;
}

// Waits for an overlapped call on `tubo` to end, or the deadline, or `processo` (when given) to
// end: true when the call ended, with its byte count and result in `transferidos` and `erro`.
// Otherwise the call is cancelled and waited for, so `ov` and its buffer are free again, and
// `erro` is WAIT_TIMEOUT or ERROR_PROCESS_ABORTED.
bool esperar_chamada(HANDLE tubo, HANDLE processo, OVERLAPPED& ov, Prazo fim, DWORD& transferidos,
                     DWORD& erro) {
    const HANDLE esperados[] = {ov.hEvent, processo};
    const DWORD r = WaitForMultipleObjects(processo ? 2 : 1, esperados, FALSE, restante(fim));
    if (r == WAIT_OBJECT_0) {
        erro =
            GetOverlappedResult(tubo, &ov, &transferidos, FALSE) ? ERROR_SUCCESS : GetLastError();
        return true;
    }
    CancelIoEx(tubo, &ov);
    // Ended in the same moment as the process, or as the deadline came: it counts.
    if (GetOverlappedResult(tubo, &ov, &transferidos, TRUE)) {
        erro = ERROR_SUCCESS;
        return true;
    }
    erro = r == WAIT_OBJECT_0 + 1 ? ERROR_PROCESS_ABORTED : WAIT_TIMEOUT;
    return false;
}

Result<bool> esperar_cliente(HANDLE tubo, HANDLE processo, OVERLAPPED& ov, Prazo fim) {
    if (ConnectNamedPipe(tubo, &ov)) return true;
    DWORD erro = GetLastError();
    if (erro == ERROR_PIPE_CONNECTED) return true;
    if (erro != ERROR_IO_PENDING) return falha_do_sistema("o tubo do leitor não espera", erro);
    DWORD transferidos = 0;
    if (!esperar_chamada(tubo, processo, ov, fim, transferidos, erro)) {
        if (erro == WAIT_TIMEOUT) return Failure{"o leitor não abriu o tubo a tempo"};
        DWORD status = 0;
        GetExitCodeProcess(processo, &status);
        if (status == static_cast<DWORD>(linux_os::STATUS_RECUSADO))
            return Failure{"o leitor recusou o pedido"};
        return Failure{"o leitor terminou sem responder (status " + std::to_string(status) + ")"};
    }
    if (erro != ERROR_SUCCESS) return falha_do_sistema("o tubo do leitor não abriu", erro);
    return true;
}

}  // namespace

Result<std::string> nome_de_tubo_novo() {
    std::uint8_t bytes[leitor::DIGITOS_DO_TUBO / 2];
    const NTSTATUS s =
        BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (s < 0) return Failure{"o sistema não deu números aleatórios"};
    std::string nome(leitor::PREFIXO_DO_TUBO);
    constexpr char HEX[] = "0123456789abcdef";
    for (const auto b : bytes) {
        nome.push_back(HEX[b >> 4]);
        nome.push_back(HEX[b & 0xF]);
    }
    return nome;
}

Result<Handle> criar_tubo_do_leitor(const std::string& nome) {
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(ACESSO_DO_TUBO, SDDL_REVISION_1,
                                                              &descritor, nullptr))
        return falha_do_sistema("o acesso do tubo do leitor não foi feito", GetLastError());
    SECURITY_ATTRIBUTES atributos{sizeof atributos, descritor, FALSE};
    HANDLE tubo = CreateNamedPipeW(
        para_utf16(nome).c_str(),
        PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        64 * 1024, 0, &atributos);
    const DWORD erro = GetLastError();
    LocalFree(descritor);
    if (tubo == INVALID_HANDLE_VALUE)
        return falha_do_sistema("o tubo do leitor não foi criado", erro);
    return Handle(tubo);
}

Result<std::string> receber_do_leitor(HANDLE tubo, HANDLE processo,
                                      std::chrono::milliseconds prazo) {
    const Prazo fim = std::chrono::steady_clock::now() + prazo;
    Handle evento(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!evento) return falha_do_sistema("o tubo do leitor não espera", GetLastError());
    OVERLAPPED ov{};
    ov.hEvent = evento.get();
    if (auto conectado = esperar_cliente(tubo, processo, ov, fim); !conectado)
        return conectado.falha();
    ULONG cliente = 0;
    if (!GetNamedPipeClientProcessId(tubo, &cliente) || cliente != GetProcessId(processo)) {
        // Its writes fail from now on, instead of waiting for a reader that will not come.
        DisconnectNamedPipe(tubo);
        return Failure{"o tubo do leitor foi aberto por outro programa"};
    }

    std::string resposta;
    char bloco[64 * 1024];
    for (;;) {
        ov = OVERLAPPED{};
        ov.hEvent = evento.get();
        ResetEvent(evento.get());
        DWORD lidos = 0;
        DWORD erro = ERROR_SUCCESS;
        // Its end closes when it ends, and then the read gives what is left and the broken pipe:
        // only the deadline bounds the reading.
        if (!ReadFile(tubo, bloco, sizeof bloco, &lidos, &ov)) {
            erro = GetLastError();
            if (erro == ERROR_IO_PENDING && !esperar_chamada(tubo, nullptr, ov, fim, lidos, erro))
                return Failure{"o leitor não terminou a resposta a tempo"};
        }
        if (erro == ERROR_BROKEN_PIPE) return resposta;
        if (erro != ERROR_SUCCESS && erro != ERROR_MORE_DATA)
            return falha_do_sistema("a resposta do leitor não foi lida", erro);
        resposta.append(bloco, lidos);
        if (resposta.size() > LIMITE_DA_SAIDA)
            return Failure{"a resposta do leitor é grande demais"};
    }
}

}  // namespace veltrim::windows_os
