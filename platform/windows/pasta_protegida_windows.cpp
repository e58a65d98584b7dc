// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/pasta_protegida_windows.h"

#include <aclapi.h>
#include <sddl.h>

#include <array>

namespace veltrim::windows_os {

namespace {

// The same bits name, on a file, writing and appending and, on a folder, adding files and
// folders; 0x40 deletes within a folder.
constexpr ACCESS_MASK DIREITOS_DE_MUDAR = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD |
                                          DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                          GENERIC_ALL | MAXIMUM_ALLOWED;

// The service that owns the system's own folders.
constexpr wchar_t INSTALADOR_DO_SISTEMA[] =
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

bool confiavel(PSID sid) {
    if (!sid || !IsValidSid(sid)) return false;
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
        return true;
    PSID instalador = nullptr;
    if (!ConvertStringSidToSidW(INSTALADOR_DO_SISTEMA, &instalador)) return false;
    const bool igual = EqualSid(sid, instalador);
    LocalFree(instalador);
    return igual;
}

}  // namespace

bool so_administradores_mudam(PSECURITY_DESCRIPTOR descritor) {
    PSID dono = nullptr;
    BOOL padrao = FALSE;
    if (!descritor || !GetSecurityDescriptorOwner(descritor, &dono, &padrao) || !confiavel(dono))
        return false;
    BOOL presente = FALSE;
    PACL lista = nullptr;
    if (!GetSecurityDescriptorDacl(descritor, &presente, &lista, &padrao) || !presente || !lista)
        return false;
    for (DWORD i = 0; i < lista->AceCount; ++i) {
        void* entrada = nullptr;
        if (!GetAce(lista, i, &entrada)) return false;
        const auto* cabecalho = static_cast<ACE_HEADER*>(entrada);
        // Only for what is made inside it later.
        if (cabecalho->AceFlags & INHERIT_ONLY_ACE) continue;
        // Denials only take away; any other kind that can allow is not known here.
        if (cabecalho->AceType == ACCESS_DENIED_ACE_TYPE) continue;
        if (cabecalho->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        auto* permitida = static_cast<ACCESS_ALLOWED_ACE*>(entrada);
        if ((permitida->Mask & DIREITOS_DE_MUDAR) != 0 &&
            !confiavel(reinterpret_cast<PSID>(&permitida->SidStart)))
            return false;
    }
    return true;
}

bool so_administradores_mudam(const std::filesystem::path& caminho) {
    PSECURITY_DESCRIPTOR descritor = nullptr;
    const DWORD erro = GetNamedSecurityInfoW(caminho.c_str(), SE_FILE_OBJECT,
                                             OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                             nullptr, nullptr, nullptr, nullptr, &descritor);
    if (erro != ERROR_SUCCESS) return false;
    const bool protegido = so_administradores_mudam(descritor);
    LocalFree(descritor);
    return protegido;
}

}  // namespace veltrim::windows_os
