// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/leitura_como_administrador.h"

#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <string_view>

#include "ajudantes/leitor/limites.h"
#include "ajudantes/leitor/relatorios_guardados.h"
#include "ajudantes/leitor/resposta.h"
#include "ajudantes/leitor/tarefas.h"
#include "ajudantes/leitor/tubo.h"
#include "platform/arquivos.h"
#include "platform/programa.h"
#include "platform/smartctl.h"
#include "platform/windows/com_windows.h"
#include "platform/windows/leitura_como_administrador_windows.h"
#include "platform/windows/linha_de_comando_windows.h"
#include "platform/windows/pasta_protegida_windows.h"
#include "platform/windows/tubo_do_leitor_windows.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

namespace {

using namespace windows_os;

std::filesystem::path caminho_do_leitor() { return pasta_do_executavel() / "veltrim-leitor.exe"; }

// The reader, raised: the UAC prompt is shown, and this waits for the answer to it. Nothing when
// the user declined.
Result<Handle> iniciar_elevado(const std::filesystem::path& leitor, const std::string& tubo) {
    garantir_com();
    const auto pasta = leitor.parent_path();
    const auto parametros =
        para_utf16(argumento_citado(leitor::OPCAO_DO_TUBO) + " " + argumento_citado(tubo) + " " +
                   argumento_citado(leitor::TAREFA_DISCOS));
    SHELLEXECUTEINFOW pedido{};
    pedido.cbSize = sizeof pedido;
    pedido.fMask =
        SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_UNICODE;
    pedido.lpVerb = L"runas";
    pedido.lpFile = leitor.c_str();
    pedido.lpParameters = parametros.c_str();
    pedido.lpDirectory = pasta.c_str();
    pedido.nShow = SW_HIDE;
    if (!ShellExecuteExW(&pedido)) {
        const DWORD erro = GetLastError();
        if (erro == ERROR_CANCELLED) return Handle();
        return Failure{"não foi possível iniciar o leitor como administrador: " +
                       mensagem_do_sistema(static_cast<int>(erro))};
    }
    if (!pedido.hProcess) return Failure{"o Windows não deu o processo do leitor"};
    return Handle(pedido.hProcess);
}

// The reader's end, once it has closed the pipe: a refusal is its status, as on its standard
// error it has no one to tell.
Result<bool> conferir_fim(HANDLE processo) {
    const auto espera =
        std::chrono::duration_cast<std::chrono::milliseconds>(leitor::PRAZO_DA_ESCRITA);
    if (WaitForSingleObject(processo, static_cast<DWORD>(espera.count())) != WAIT_OBJECT_0)
        return Failure{"o leitor não terminou depois de responder"};
    DWORD status = 0;
    GetExitCodeProcess(processo, &status);
    if (status == static_cast<DWORD>(linux_os::STATUS_RECUSADO))
        return Failure{"o leitor recusou o pedido"};
    if (status != 0) return Failure{"o leitor terminou com o status " + std::to_string(status)};
    return true;
}

}  // namespace

namespace windows_os {

bool leitor_protegido(const std::filesystem::path& leitor) {
    const auto pasta = leitor.parent_path();
    std::error_code erro;
    return std::filesystem::is_regular_file(leitor, erro) && so_administradores_mudam(leitor) &&
           so_administradores_mudam(recursos_junto_ao_executavel(pasta) / nome_do_smartctl()) &&
           so_administradores_mudam(pasta) && so_administradores_mudam(pasta.parent_path());
}

Result<bool> ler_discos_pelo_leitor(const std::filesystem::path& leitor) {
    auto nome = nome_de_tubo_novo();
    if (!nome) return nome.falha();
    auto tubo = criar_tubo_do_leitor(nome.valor());
    if (!tubo) return tubo.falha();
    auto processo = iniciar_elevado(leitor, nome.valor());
    if (!processo) return processo.falha();
    if (!processo.valor()) return false;
    // Its own deadline, and a little more for starting.
    const auto resposta = receber_do_leitor(tubo.valor().get(), processo.valor().get(),
                                            leitor::PRAZO_TOTAL + std::chrono::seconds{10});
    if (!resposta) return resposta.falha();
    if (auto fim = conferir_fim(processo.valor().get()); !fim) return fim.falha();
    const std::string_view texto = resposta.valor();
    if (!texto.starts_with(linux_os::SAUDACAO_DO_LEITOR))
        return Failure{"o leitor respondeu outra coisa"};
    auto exame = linux_os::ler_exame(texto.substr(linux_os::SAUDACAO_DO_LEITOR.size()));
    if (!exame) return exame.falha();
    leitor::relatorios_guardados().guardar(std::move(exame.valor()));
    return true;
}

}  // namespace windows_os

bool leitura_como_administrador_disponivel() {
    return windows_os::leitor_protegido(caminho_do_leitor());
}

Result<bool> ler_discos_como_administrador() {
    const auto leitor = caminho_do_leitor();
    if (!windows_os::leitor_protegido(leitor))
        return Failure{
            "a pasta do programa pode ser mudada sem permissão de administrador; para "
            "ler os discos como administrador, instale o programa para todos os "
            "usuários"};
    return windows_os::ler_discos_pelo_leitor(leitor);
}

}  // namespace veltrim
