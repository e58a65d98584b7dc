// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the elevated reader under Wine, whose "runas" starts the program without
// a prompt: the pipe, the check of who opened it, the reader's refusal, and a whole disk check
// answered from one elevated run.
#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <string>
#include <thread>

#include "ajudantes/leitor/relatorios_guardados.h"
#include "ajudantes/leitor/tubo.h"
#include "platform/leitura_como_administrador.h"
#include "platform/processos.h"
#include "platform/programa.h"
#include "platform/smartctl.h"
#include "platform/windows/leitura_como_administrador_windows.h"
#include "platform/windows/linha_de_comando_windows.h"
#include "platform/windows/pasta_protegida_windows.h"
#include "platform/windows/tubo_do_leitor_windows.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {
namespace {

using namespace windows_os;

std::string leitor_ao_lado() { return (pasta_do_executavel() / "veltrim-leitor.exe").string(); }
std::string smartctl() {
    return (recursos_junto_ao_executavel(pasta_do_executavel()) / nome_do_smartctl()).string();
}

// The reader started directly, as CreateProcess gives it, with its process handle.
Handle iniciar_leitor(const std::vector<std::string>& argumentos) {
    auto linha = para_utf16(linha_de_comando(leitor_ao_lado(), argumentos));
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &inicio, &pi))
        return Handle();
    CloseHandle(pi.hThread);
    return Handle(pi.hProcess);
}

#define INSTALADOR_DO_SISTEMA "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define USUARIO "S-1-5-21-3365957325-2048722254-1525407219-1001"

// C:\Program Files as Windows 10 and 11 set it (Get-Acl's Sddl, the group left out): Windows'
// installer service and the Administrators change it, the users read and run what is in it.
constexpr char PROGRAM_FILES[] =
    "O:" INSTALADOR_DO_SISTEMA "D:PAI(A;;FA;;;" INSTALADOR_DO_SISTEMA
    ")(A;CIIO;GA;;;" INSTALADOR_DO_SISTEMA
    ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)"
    "(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)"
    "(A;;0x1200a9;;;S-1-15-2-2)(A;OICIIO;GXGR;;;S-1-15-2-2)";
// A folder an elevated installer made in it, with what it inherits from there.
constexpr char INSTALADO[] =
    "O:BAD:AI(A;ID;FA;;;" INSTALADOR_DO_SISTEMA ")(A;CIIOID;GA;;;" INSTALADOR_DO_SISTEMA
    ")(A;ID;0x1301bf;;;SY)(A;OICIIOID;GA;;;SY)(A;ID;0x1301bf;;;BA)(A;OICIIOID;GA;;;BA)"
    "(A;ID;0x1200a9;;;BU)(A;OICIIOID;GXGR;;;BU)(A;OICIIOID;GA;;;CO)(A;ID;0x1200a9;;;AC)"
    "(A;OICIIOID;GXGR;;;AC)";

TEST(LeituraComoAdministradorNoWine, SoOQueSoOsAdministradoresMudamEhElevado) {
    struct Caso {
        const char* nome;
        const char* sddl;
        bool protegido;
    };
    const Caso casos[] = {
        {"Program Files", PROGRAM_FILES, true},
        {"a pasta do instalador em Program Files", INSTALADO, true},
        // The installer for one user: AppData\Local\Programs, the user's own.
        {"a pasta do usuário",
         "O:" USUARIO "D:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;" USUARIO ")", false},
        // Made directly under C:\, where Authenticated Users get Modify.
        {"uma pasta na raiz do disco",
         "O:BAD:AI(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)"
         "(A;ID;0x1200a9;;;BU)(A;OICIIOID;GXGR;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
         false},
        {"de dono um usuário", "O:" USUARIO "D:P(A;;FA;;;SY)(A;;FA;;;BA)", false},
        {"todos só apendam", "O:BAD:P(A;;FA;;;BA)(A;;0x4;;;WD)", false},
        {"uma recusa não dá nada", "O:SYD:P(D;;FA;;;WD)(A;;FA;;;BA)(A;;0x1200a9;;;BU)", true},
    };
    for (const auto& caso : casos) {
        PSECURITY_DESCRIPTOR descritor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            para_utf16(caso.sddl).c_str(), SDDL_REVISION_1, &descritor, nullptr))
            << caso.nome;
        EXPECT_EQ(so_administradores_mudam(descritor), caso.protegido) << caso.nome;
        LocalFree(descritor);
    }
    // No access list at all lets everyone do everything. Built by hand: Wine's SDDL reading makes
    // NO_ACCESS_CONTROL an empty list, which lets no one.
    SECURITY_DESCRIPTOR sem_lista;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sem_lista, SECURITY_DESCRIPTOR_REVISION));
    BYTE administradores[SECURITY_MAX_SID_SIZE];
    DWORD tamanho = sizeof administradores;
    ASSERT_TRUE(
        CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administradores, &tamanho));
    ASSERT_TRUE(SetSecurityDescriptorOwner(&sem_lista, administradores, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sem_lista, TRUE, nullptr, FALSE));
    EXPECT_FALSE(so_administradores_mudam(&sem_lista));
}

// Wine's own folders are any user's to change, as a per-user install's are: the reader there is
// never started, nor offered. (Wine keeps no access list on a file: what it reads back is made
// from the Unix mode, so an install's protected folder is checked by its access list above.)
TEST(LeituraComoAdministradorNoWine, LeitorNumaPastaQueOUsuarioMudaNaoEhIniciado) {
    EXPECT_FALSE(so_administradores_mudam(pasta_do_executavel()));
    EXPECT_FALSE(leitor_protegido(leitor_ao_lado()));
    EXPECT_FALSE(leitura_como_administrador_disponivel());
    const auto r = ler_discos_como_administrador();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha().descricao,
              "a pasta do programa pode ser mudada sem permissão de administrador; para ler os "
              "discos como administrador, instale o programa para todos os usuários");
}

TEST(LeituraComoAdministradorNoWine, NomeNovoAleatorioEDoFormatoQueOLeitorAceita) {
    const auto a = nome_de_tubo_novo();
    const auto b = nome_de_tubo_novo();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_TRUE(leitor::nome_de_tubo_valido(a.valor())) << a.valor();
    EXPECT_NE(a.valor(), b.valor());
}

TEST(LeituraComoAdministradorNoWine, OTuboEhDeUmaInstanciaSo) {
    const auto nome = nome_de_tubo_novo().valor();
    const auto primeiro = criar_tubo_do_leitor(nome);
    ASSERT_TRUE(primeiro.ok()) << primeiro.falha().descricao;
    // Whoever made it first keeps it: another server never answers in its place.
    EXPECT_FALSE(criar_tubo_do_leitor(nome).ok());
}

// What the pipe is given to read when someone else writes into it, the process expected ends
// without opening it, or the reader refuses.
TEST(LeituraComoAdministradorNoWine, SoOProcessoIniciadoEscreveARespostaERecusaEhDita) {
    {
        // A reader that is not the process waited for: this test's own process is expected.
        const auto nome = nome_de_tubo_novo().valor();
        auto tubo = criar_tubo_do_leitor(nome);
        ASSERT_TRUE(tubo.ok());
        auto outro = iniciar_leitor({std::string(leitor::OPCAO_DO_TUBO), nome, "discos"});
        ASSERT_TRUE(outro);
        Handle eu;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(),
                                    eu.endereco(), SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION,
                                    FALSE, 0));
        const auto r = receber_do_leitor(tubo.valor().get(), eu.get(), std::chrono::seconds{30});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.falha().descricao, "o tubo do leitor foi aberto por outro programa");
        // Cut off, it ends at once.
        EXPECT_EQ(WaitForSingleObject(outro.get(), 10000), WAIT_OBJECT_0);
    }
    struct Caso {
        std::vector<std::string> argumentos;
        const char* falha;
    };
    const Caso casos[] = {
        {{"formatar"}, "o leitor recusou o pedido"},
        // Started for no pipe: it never opens this one.
        {{"discos"}, "o leitor terminou sem responder (status 0)"},
    };
    for (const auto& caso : casos) {
        auto tubo = criar_tubo_do_leitor(nome_de_tubo_novo().valor());
        ASSERT_TRUE(tubo.ok());
        auto processo = iniciar_leitor(caso.argumentos);
        ASSERT_TRUE(processo);
        const auto r =
            receber_do_leitor(tubo.valor().get(), processo.get(), std::chrono::seconds{30});
        ASSERT_FALSE(r.ok()) << caso.falha;
        EXPECT_EQ(r.falha().descricao, caso.falha);
    }
}

// One elevated run answers the scan and the report of the one disk Wine shows, each once; the
// runs after those go to the tool itself again.
TEST(LeituraComoAdministradorNoWine, UmaLeituraElevadaRespondeOScanEORelatorioDoDisco) {
    const auto lido = ler_discos_pelo_leitor(leitor_ao_lado());
    ASSERT_TRUE(lido.ok()) << lido.falha().descricao;
    ASSERT_TRUE(lido.valor());

    const auto scan = executar_smartctl(smartctl(), {opcao_do_scan()});
    ASSERT_TRUE(scan.ok()) << scan.falha().descricao;
    EXPECT_EQ(scan.valor().saida, "/dev/sda -d scsi # /dev/sda, SCSI device\n");
    EXPECT_FALSE(leitor::relatorios_guardados().tirar_scan()) << "the scan was not taken";
    const auto argumentos = argumentos_do_relatorio("/dev/sda", "scsi");
    const auto relatorio = executar_smartctl(smartctl(), argumentos);
    ASSERT_TRUE(relatorio.ok()) << relatorio.falha().descricao;
    EXPECT_TRUE(relatorio.valor().saida.starts_with("smartctl 7.3 ")) << relatorio.valor().saida;
    EXPECT_FALSE(leitor::relatorios_guardados().tirar(argumentos)) << "the report was not taken";
}

}  // namespace
}  // namespace veltrim
