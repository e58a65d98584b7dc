# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step instalador_no_wine: the installer under Wine, in a fresh prefix of its own. A silent
# installation for all users puts the files, the shortcut and the uninstall entry in place; the
# installed report program prints every card (tests/wine/relatorio_no_wine.sh); the window, with
# the probe of the fault tests linked in and run from the installation's folder, fills every card
# with the texts the report has; the installed window shows the loading panel, then the main page,
# refuses a silent uninstallation while it is open, and closes with status 0 when its window is
# closed, ending the programs it started even when they have not answered, none of which got a
# console window; the silent uninstallation leaves nothing behind. A silent installation for the current
# user alone is put in place and removed the same way.
# The prefix gets DejaVu Sans and Symbola, which the window takes where Windows' own fonts are
# missing, so the result does not hang on the fonts of the machine that runs the test.

PACOTES_WINDOWS+=(xvfb x11-utils imagemagick python3 python3-xlib fonts-dejavu-core fonts-symbola)

PASTA_DO_PROGRAMA_WINE='Veltrim Diagnóstico'

falhar_instalador() {  # MENSAGEM
    echo "FALHOU: $1" >&2
    return 1
}

# Prints the values of the uninstall entry that a registry file of the prefix holds, one
# "Nome=valor" a line, with the file's escapes (\\, \", \xf3 for ó) undone.
entrada_de_desinstalacao() {  # ARQUIVO_REG
    /usr/bin/python3 - "$1" <<'PY'
import re
import sys

CHAVE = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\VeltrimDiagnostico]"
dentro = False
for linha in open(sys.argv[1], encoding="utf-8"):
    if linha.startswith("["):
        dentro = linha.startswith(CHAVE)
        continue
    achado = re.match(r'"([^"]+)"=(.*)$', linha.rstrip("\n"))
    if dentro and achado:
        valor = achado.group(2)
        if valor.startswith('"'):
            valor = re.sub(r'\\x([0-9a-fA-F]{1,4})|\\(.)',
                           lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2),
                           valor[1:-1])
        print(f"{achado.group(1)}={valor}")
PY
}

# The files, the shortcut and the uninstall entry of an installation in PASTA, which Windows
# calls CAMINHO.
conferir_instalacao() {  # PASTA ATALHO ARQUIVO_REG CAMINHO MODO
    local pasta=$1 atalho=$2 reg=$3 caminho=$4 modo=$5 arquivo entrada esperado
    for arquivo in veltrim.exe veltrim-relatorio.exe veltrim-audio.exe veltrim-leitor.exe smartctl.exe logo.ico logo.png desinstalar.exe; do
        [[ -f $pasta/$arquivo ]] || falhar_instalador "falta $pasta/$arquivo" || return 1
    done
    [[ -f $atalho ]] || falhar_instalador "falta o atalho $atalho" || return 1
    entrada=$(entrada_de_desinstalacao "$reg")
    for esperado in "DisplayName=Veltrim Diagnóstico" "DisplayIcon=$caminho\\logo.ico" \
        "Publisher=Veltrim" "DisplayVersion=$(versao_do_build)" "InstallLocation=$caminho" \
        "UninstallString=\"$caminho\\desinstalar.exe\" /$modo" \
        "QuietUninstallString=\"$caminho\\desinstalar.exe\" /$modo /S"; do
        grep -qxF "$esperado" <<<"$entrada" ||
            falhar_instalador "a entrada de desinstalação não tem «$esperado»: $entrada" || return 1
    done
    # The size in KiB: the files take some megabytes.
    grep -qE '^EstimatedSize=dword:0000[0-9a-f]{4}$' <<<"$entrada" ||
        falhar_instalador "EstimatedSize ausente ou fora de escala: $entrada"
}

conferir_desinstalacao() {  # PASTA ATALHO ARQUIVO_REG
    [[ ! -e $1 ]] || falhar_instalador "a desinstalação deixou $1: $(ls -A "$1")" || return 1
    [[ ! -e $2 ]] || falhar_instalador "a desinstalação deixou o atalho $2" || return 1
    [[ -z $(entrada_de_desinstalacao "$3") ]] ||
        falhar_instalador "a desinstalação deixou a entrada no registro"
}

versao_do_build() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$(pasta_build_windows)/CMakeCache.txt"
}

# A silent installer never waits for the user; the time limit keeps a dialog that it shows all
# the same from stopping the test.
instalar_no_wine() {  # ARGS...
    timeout 120 "$WINE" "$(pasta_build_windows)/veltrim-setup.exe" /S "$@"
    encerrar_wine
}

# The uninstaller copies itself to a temporary folder and goes on from there once the first
# process has ended: the Wine server is let run until every process of the prefix has ended.
desinstalar_no_wine() {  # PASTA MODO
    timeout 120 "$WINE" "$1/desinstalar.exe" "/$2" /S
    timeout 120 "$WINESERVER" -w
}

# Turns what the probe printed into the report's text and its --drivers lines, so the report's
# checks read the window's cards.
cartoes_da_sonda() {  # JSON RELATORIO DRIVERS
    /usr/bin/python3 - "$@" <<'PY'
import json
import sys

sonda = json.load(open(sys.argv[1], encoding="utf-8"))
with open(sys.argv[2], "w", encoding="utf-8") as relatorio:
    blocos = [c["titulo"] + "\n" + c["texto"] + ("" if c["texto"].endswith("\n") else "\n")
              for c in sonda["cartoes"]]
    relatorio.write("\n".join(blocos))
with open(sys.argv[3], "w", encoding="utf-8") as drivers:
    for linha in sonda.get("drivers", []):
        drivers.write(" | ".join(linha) + "\n")
PY
}

# Runs the probed window from the installation's folder, where it finds the installed SMART tool
# and resources, until every card is filled and the driver window has its rows (or 60 s have
# passed); checks the cards as the report's are checked; leaves the folder as it was.
conferir_cartoes_da_janela() {  # PASTA
    local pasta=$1 status=0
    cp "$(pasta_build_windows)/veltrim-sondado.exe" "$pasta/veltrim-sondado.exe"
    sondar_janela "$pasta" || status=$?
    if [[ $status -eq 0 ]] && falha_passageira_do_wine "$PASTA_WINE/cartoes.txt"; then
        echo "O Wine falhou na consulta das redes; a janela roda de novo."
        sondar_janela "$pasta" || status=$?
    fi
    rm -f "$pasta/veltrim-sondado.exe"
    [[ $status -eq 0 ]] || return 1
    "$raiz/tests/wine/relatorio_no_wine.sh" "$PASTA_WINE/cartoes.txt" "$PASTA_WINE/drivers_da_janela.txt" "$pasta"
}

# One run of the probed window in PASTA: its cards and driver rows in the prefix's folder.
sondar_janela() {  # PASTA
    local status=0
    VELTRIM_SONDA_PRAZO_MS=60000 VELTRIM_SONDA_DRIVERS=1 timeout 120 "$WINE" "$1/veltrim-sondado.exe" \
        >"$PASTA_WINE/sonda.json" 2>/dev/null || status=$?
    encerrar_wine
    [[ $status -eq 0 ]] || falhar_instalador "a janela sondada terminou com status $status" || return 1
    cartoes_da_sonda "$PASTA_WINE/sonda.json" "$PASTA_WINE/cartoes.txt" "$PASTA_WINE/drivers_da_janela.txt" ||
        falhar_instalador "a sonda não imprimiu os cartões: $(head -c 2000 "$PASTA_WINE/sonda.json")"
}

# With the window open, a silent uninstallation ends at once and leaves everything in place: the
# uninstaller's copy in the temporary folder, which does the work, is let finish first.
conferir_desinstalacao_recusada() {  # PASTA ATALHO ARQUIVO_REG CAMINHO MODO
    timeout 120 "$WINE" "$1/desinstalar.exe" "/$5" /S
    local _
    for _ in $(seq 300); do
        pgrep -f '\\~nsu[^ ]*\\Un\.exe' >/dev/null || break
        sleep 0.1
    done
    conferir_instalacao "$@"
}

# The programs that the installed window starts, the SMART tool's scan and the two PowerShell
# checks, get no console window (the window has no console, so the system would open one for each
# over the page) and end with the window: the Wine tests' stand-in takes the place of both, never
# answers, and notes whether it got a console window. Once the window is closed, the prefix must
# be left with no process at all.
conferir_filhos_da_janela() {  # PASTA
    local powershell=$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0/powershell.exe
    local consoles=$WINEPREFIX/drive_c/consoles.txt pid _ status=0
    mv "$powershell" "$powershell.original"
    mv "$1/smartctl.exe" "$1/smartctl.exe.original"
    cp "$(pasta_build_windows)/powershell_substituto.exe" "$powershell"
    cp "$(pasta_build_windows)/powershell_substituto.exe" "$1/smartctl.exe"
    VELTRIM_PAPEL=espera VELTRIM_CONSOLE='C:\consoles.txt' "$WINE" "$1/veltrim.exe" 2>/dev/null &
    pid=$!
    for _ in $(seq 600); do
        [[ $(grep -c -E '^(--scan|-NoProfile) ' "$consoles" 2>/dev/null) == 3 ]] && break
        sleep 0.1
    done
    [[ $(grep -c -E '^(--scan|-NoProfile) ' "$consoles" 2>/dev/null) == 3 ]] ||
        falhar_instalador "a janela não iniciou o scan e as duas consultas em 60 s: $(cat "$consoles" 2>/dev/null)" ||
        status=1
    if grep -q 'com janela' "$consoles" 2>/dev/null; then
        falhar_instalador "um programa iniciado pela janela ganhou uma janela de console: $(cat "$consoles")" || status=1
    fi
    ((status == 0)) && { /usr/bin/python3 "$raiz/tests/ciclo/janelas.py" fechar "$pid" >/dev/null ||
        falhar_instalador "a janela principal não estava na tela para ser fechada" || status=1; }
    ((status == 0)) && { timeout 30 "$WINESERVER" -w ||
        falhar_instalador "fechada a janela, um programa que ela iniciou ficou rodando" || status=1; }
    encerrar_wine
    wait "$pid" 2>/dev/null || true
    mv "$powershell.original" "$powershell"
    mv "$1/smartctl.exe.original" "$1/smartctl.exe"
    rm -f "$consoles"
    ((status == 0)) &&
        echo "Os programas que a janela inicia rodam sem console e terminam quando ela fecha"
    return "$status"
}

# Fraction of the screenshot's pixels that have the colour, from 0 to 1.
fracao_da_cor() {  # IMAGEM COR
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:
}

# Saves the program's window, the only one on the X screen, to IMAGEM (the black screen around
# it is cut away).
capturar_janela() {  # IMAGEM
    import -display "$DISPLAY" -window root png:- | convert - -trim +repage "$1" 2>/dev/null
}

# Starts the installed window, waits for the loading panel and then the main page, saves both
# screens to the build folder, runs COMANDO while the page is shown, closes the window as a window
# manager does and checks its status.
conferir_janela() {  # PROGRAMA [COMANDO...]
    local programa=$1 build inicio pid status
    shift
    build=$(pasta_build_windows)
    inicio=$(date +%s%N)
    "$WINE" "$programa" 2>"$PASTA_WINE/erros_da_janela" &
    pid=$!
    local _ visto=
    for _ in 1 2 3 4 5 6; do
        if /usr/bin/python3 "$raiz/tests/ciclo/janelas.py" esperar "$pid"; then
            visto=1
            break
        fi
    done
    [[ -n $visto ]] || falhar_instalador "a janela não apareceu" || return 1
    echo "Janela na tela $((($(date +%s%N) - inicio) / 1000000)) ms depois do início"
    # The window is on the screen a moment before it is drawn: till then the capture is the
    # screen's black.
    for _ in $(seq 25); do
        capturar_janela "$build/wine-carregando.png"
        [[ $(identify -format '%wx%h' "$build/wine-carregando.png") == 1000x800 ]] && break
        sleep 0.2
    done

    # The cards' colour roles show only on the main page; the loading panel has none of them.
    local cor_dos_cartoes='#1f8fb3' fracao
    fracao=$(fracao_da_cor "$build/wine-carregando.png" "$cor_dos_cartoes")
    [[ $fracao == 0 ]] || falhar_instalador "a tela de carregamento já tem cartões ($fracao)" || return 1
    for _ in $(seq 60); do
        sleep 0.5
        capturar_janela "$build/wine-pagina.png"
        fracao=$(fracao_da_cor "$build/wine-pagina.png" "$cor_dos_cartoes")
        awk -v f="$fracao" 'BEGIN { exit !(f > 0.02) }' && break
    done
    awk -v f="$fracao" 'BEGIN { exit !(f > 0.02) }' ||
        falhar_instalador "a página principal não apareceu (cor dos cartões: $fracao)" || return 1
    echo "Página principal $((($(date +%s%N) - inicio) / 1000000)) ms depois do início"
    # The cards fill in as their checks end: the capture is kept once the page has stopped
    # changing for a second, for at most 15 s.
    cp "$build/wine-pagina.png" "$PASTA_WINE/anterior.png"
    for _ in $(seq 15); do
        sleep 1
        capturar_janela "$build/wine-pagina.png"
        [[ $(compare -metric AE "$build/wine-pagina.png" "$PASTA_WINE/anterior.png" null: 2>&1) == 0 ]] && break
        cp "$build/wine-pagina.png" "$PASTA_WINE/anterior.png"
    done
    local tamanho
    for tamanho in "$(identify -format '%wx%h' "$build/wine-carregando.png")" \
        "$(identify -format '%wx%h' "$build/wine-pagina.png")"; do
        [[ $tamanho == 1000x800 ]] || falhar_instalador "janela de $tamanho, não 1000x800" || return 1
    done

    if (($# > 0)); then "$@" || return 1; fi
    /usr/bin/python3 "$raiz/tests/ciclo/janelas.py" fechar "$pid" >/dev/null ||
        falhar_instalador "a janela principal não estava na tela para ser fechada" || return 1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { falhar_instalador "a janela fechada não terminou em 10 s" || return 1; }
    status=0
    wait "$pid" || status=$?
    encerrar_wine
    [[ $status -eq 0 ]] || falhar_instalador "a janela fechada terminou com status $status" || return 1
    if grep -v -F 'FS volume label and serial are not available' "$PASTA_WINE/erros_da_janela" | grep -q .; then
        cat "$PASTA_WINE/erros_da_janela" >&2
        falhar_instalador "a janela escreveu na saída de erro"
    fi
}

passo_instalador_no_wine() (
    local pasta xvfb=
    pasta=$(mktemp -d "${TMPDIR:-/tmp}/veltrim-instalador-XXXXXX")
    # shellcheck disable=SC2064
    trap "encerrar_wine; [[ -n \$xvfb ]] && kill \$xvfb 2>/dev/null; rm -rf '$pasta'" EXIT
    echo "Preparando o prefixo do Wine em $pasta"
    preparar_wine "$pasta"
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
        /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

    local todos=$WINEPREFIX/drive_c/Program\ Files/$PASTA_DO_PROGRAMA_WINE
    local atalho_de_todos=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$PASTA_DO_PROGRAMA_WINE.lnk
    echo "Instalação silenciosa para todos os usuários"
    instalar_no_wine
    conferir_instalacao "$todos" "$atalho_de_todos" "$WINEPREFIX/system.reg" \
        "C:\\Program Files\\$PASTA_DO_PROGRAMA_WINE" AllUsers

    echo "veltrim-relatorio.exe instalado"
    relatorio_no_wine "$todos/veltrim-relatorio.exe" "$pasta/relatorio.txt"
    no_wine "$todos/veltrim-relatorio.exe" --drivers | tr -d '\r' >"$pasta/drivers.txt"
    "$raiz/tests/wine/relatorio_no_wine.sh" "$pasta/relatorio.txt" "$pasta/drivers.txt" "$todos"

    echo "veltrim.exe instalado, sob o Xvfb"
    # The X server picks a free display itself and says which.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$pasta/tela" >/dev/null 2>&1 &
    xvfb=$!
    local _
    for _ in $(seq 100); do
        [[ -s $pasta/tela ]] && break
        sleep 0.1
    done
    DISPLAY=:$(<"$pasta/tela") conferir_cartoes_da_janela "$todos"
    DISPLAY=:$(<"$pasta/tela") conferir_janela "$todos/veltrim.exe" conferir_desinstalacao_recusada \
        "$todos" "$atalho_de_todos" "$WINEPREFIX/system.reg" "C:\\Program Files\\$PASTA_DO_PROGRAMA_WINE" AllUsers
    DISPLAY=:$(<"$pasta/tela") conferir_filhos_da_janela "$todos"
    kill "$xvfb"
    xvfb=

    echo "Desinstalação silenciosa"
    desinstalar_no_wine "$todos" AllUsers
    conferir_desinstalacao "$todos" "$atalho_de_todos" "$WINEPREFIX/system.reg"

    local usuario
    usuario=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public -printf '%f\n' | head -n1)
    local meu=$WINEPREFIX/drive_c/users/$usuario/AppData/Local/Programs/$PASTA_DO_PROGRAMA_WINE
    local meu_atalho=$WINEPREFIX/drive_c/users/$usuario/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/$PASTA_DO_PROGRAMA_WINE.lnk
    echo "Instalação e desinstalação silenciosas só para o usuário"
    instalar_no_wine /CurrentUser
    conferir_instalacao "$meu" "$meu_atalho" "$WINEPREFIX/user.reg" \
        "C:\\users\\$usuario\\AppData\\Local\\Programs\\$PASTA_DO_PROGRAMA_WINE" CurrentUser
    desinstalar_no_wine "$meu" CurrentUser
    conferir_desinstalacao "$meu" "$meu_atalho" "$WINEPREFIX/user.reg"
    echo "O instalador, os programas instalados e a desinstalação conferem."
)
