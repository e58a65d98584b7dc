; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Veltrim Diagnóstico: the two programs, their audio reader, the SMART tool
; and the logo in one folder, for all users (when the user may) or for the current one, with a
; Start-menu shortcut and an uninstaller listed in "Apps & features". /S installs silently; /AllUsers and /CurrentUser
; choose the mode without asking.
; Defined by scripts/windows.d/instalador.sh: VERSAO (x.y.z), PRODUTOS (the folder with the files)
; and SAIDA (the installer's path).

; A 64-bit installer for 64-bit programs: its files and registry entries go where Windows keeps
; those of 64-bit programs, with no redirection.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define NOME "Veltrim Diagnóstico"
!define EDITOR "Veltrim"
!define SITE "https://www.veltrim.com.br"
!define DESINSTALADOR "desinstalar.exe"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\VeltrimDiagnostico"

Name "${NOME}"
OutFile "${SAIDA}"
BrandingText "${NOME} ${VERSAO}"

VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=1046 "ProductName" "${NOME}"
VIAddVersionKey /LANG=1046 "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${NOME}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "© 2026 ${EDITOR}, GPL-3.0-or-later"

; Administrators are asked to elevate and install for every user by default; other users install
; for themselves, under their own Programs folder. The command line can choose either mode.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NOME}"
; A new installation over an earlier one goes to the same folder.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${CHAVE}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

!define MUI_ICON "${PRODUTOS}\logo.ico"
!define MUI_UNICON "${PRODUTOS}\logo.ico"
!define MUI_ABORTWARNING
; No "run now" box: started from here, the program would get the installer's elevated rights.
!define MUI_FINISHPAGE_TEXT "O ${NOME} foi instalado no seu computador e está no menu Iniciar.$\r$\n$\r$\nClique em Terminar para fechar este assistente."

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

; Sets $0 to 1 when the program file is running: Windows lets no one write to a running
; program's file, nor remove it.
!macro SE_EM_USO ARQUIVO
    ${If} ${FileExists} "${ARQUIVO}"
        ClearErrors
        FileOpen $1 "${ARQUIVO}" a
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
!macroend

; A running program would keep its files after the registry entry is gone: the user closes it
; first. Silently, the uninstallation fails with status 2 and leaves everything in place.
Function un.EsperarOProgramaFechar
    ${Do}
        StrCpy $0 0
        !insertmacro SE_EM_USO "$INSTDIR\veltrim.exe"
        !insertmacro SE_EM_USO "$INSTDIR\veltrim-relatorio.exe"
        !insertmacro SE_EM_USO "$INSTDIR\veltrim-leitor.exe"
        ${If} $0 == 0
            ${Break}
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel 2
            Abort
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O ${NOME} está aberto. Feche o programa e clique em Repetir para continuar a desinstalação." IDRETRY`
            Abort
        ${EndIf}
    ${Loop}
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    Call un.EsperarOProgramaFechar
FunctionEnd

; The uninstall entry lives in HKLM for an installation for all users and in HKCU otherwise,
; which SHCTX follows after MULTIUSER_INIT.
Section "Instalar"
    SetOutPath "$INSTDIR"
    File "${PRODUTOS}\veltrim.exe"
    File "${PRODUTOS}\veltrim-relatorio.exe"
    File "${PRODUTOS}\veltrim-audio.exe"
    File "${PRODUTOS}\veltrim-leitor.exe"
    File "${PRODUTOS}\smartctl.exe"
    File "${PRODUTOS}\logo.ico"
    File "${PRODUTOS}\logo.png"
    WriteUninstaller "$INSTDIR\${DESINSTALADOR}"

    CreateShortcut "$SMPROGRAMS\${NOME}.lnk" "$INSTDIR\veltrim.exe" "" "$INSTDIR\logo.ico" 0

    ; The uninstaller is told the mode it was installed in, so it cleans the same place.
    WriteRegStr SHCTX "${CHAVE}" "DisplayName" "${NOME}"
    WriteRegStr SHCTX "${CHAVE}" "DisplayIcon" "$INSTDIR\logo.ico"
    WriteRegStr SHCTX "${CHAVE}" "DisplayVersion" "${VERSAO}"
    WriteRegStr SHCTX "${CHAVE}" "Publisher" "${EDITOR}"
    WriteRegStr SHCTX "${CHAVE}" "URLInfoAbout" "${SITE}"
    WriteRegStr SHCTX "${CHAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${CHAVE}" "UninstallString" \
        '"$INSTDIR\${DESINSTALADOR}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${CHAVE}" "QuietUninstallString" \
        '"$INSTDIR\${DESINSTALADOR}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${CHAVE}" "NoModify" 1
    WriteRegDWORD SHCTX "${CHAVE}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${CHAVE}" "EstimatedSize" $0
SectionEnd

; Only the installer's own files go: the folder itself is removed only when nothing else is left
; in it, since the user may have chosen a folder that holds other files.
Section "Uninstall"
    Delete "$INSTDIR\veltrim.exe"
    Delete "$INSTDIR\veltrim-relatorio.exe"
    Delete "$INSTDIR\veltrim-audio.exe"
    Delete "$INSTDIR\veltrim-leitor.exe"
    Delete "$INSTDIR\smartctl.exe"
    Delete "$INSTDIR\logo.ico"
    Delete "$INSTDIR\logo.png"
    Delete "$INSTDIR\${DESINSTALADOR}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NOME}.lnk"
    DeleteRegKey SHCTX "${CHAVE}"
SectionEnd
