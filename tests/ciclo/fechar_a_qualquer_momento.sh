#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb and closes its main window at moments across loading, the
# page build, the running checks and with the driver window open. Each time the process must end
# within one second of the close, with status 0 and nothing on its standard output or error.
#
# A moment is S, the seconds after the main window shows, or S/D: the driver window is opened at
# S with the keyboard, and the main window is closed D seconds after the driver window shows,
# while it is still open. Sessions run a few at a time, each with its own process.
# Usage: fechar_a_qualquer_momento.sh PROGRAM [MOMENT...]
set -euo pipefail
programa=$1
shift
momentos=("$@")
if [[ ${#momentos[@]} -eq 0 ]]; then
    # Loading takes about five seconds, then the loader builds the page and starts the checks.
    momentos=(0 0.3 1 2 3.5 4.5 4.9
              5.05 5.1 5.15 5.25 5.4
              5.7 6.5 8 11
              7/0 7/0.2 7/1 7/3)
fi
readonly LIMITE_MS=1000 AO_MESMO_TEMPO=4
aqui=$(cd "$(dirname "$0")" && pwd)
tela=:$((60 + RANDOM % 30))
temp=$(mktemp -d)
Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$temp"' EXIT
for _ in $(seq 100); do xdpyinfo -display "$tela" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$tela QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$temp
chmod 700 "$temp"

agora_ms() { echo $((${EPOCHREALTIME/[.,]/} / 1000)); }

# Gone or a zombie: the process has ended.
terminou() {
    local estado
    { read -r _ _ estado _ <"/proc/$1/stat"; } 2>/dev/null || return 0
    [[ $estado == Z ]]
}

janelas() { /usr/bin/python3 "$aqui/janelas.py" "$@"; }

# One session; its verdict goes to its own file, one line, "ok" first when it passed.
sessao() {
    local momento=$1 saida=$2 pid inicio fim status espera=${1%%/*} depois=
    [[ $momento == */* ]] && depois=${momento#*/}
    "$programa" >"$saida.out" 2>"$saida.err" &
    pid=$!
    if ! janelas esperar "$pid"; then
        echo "FALHA em $momento: a janela principal não apareceu" >"$saida"
        kill -9 "$pid" 2>/dev/null || true
        return
    fi
    sleep "$espera"
    local com_drivers=()
    if [[ -n $depois ]]; then
        # The keyboard is one for all sessions: one at a time uses it.
        if ! flock "$temp/teclado" /usr/bin/python3 "$aqui/janelas.py" drivers "$pid"; then
            echo "FALHA em $momento: a janela de drivers não abriu" >"$saida"
            kill -9 "$pid" 2>/dev/null || true
            return
        fi
        sleep "$depois"
        com_drivers=(--com-drivers)
    fi
    # The tool prints when the X server had the close message.
    if ! inicio=$(janelas fechar "${com_drivers[@]}" "$pid"); then
        kill -9 "$pid" 2>/dev/null || true
        { echo "FALHA em $momento: a janela a fechar não estava na tela"
          cat "$saida.out" "$saida.err"; } >"$saida"
        return
    fi
    while ! terminou "$pid" && (($(agora_ms) - inicio <= LIMITE_MS)); do sleep 0.01; done
    fim=$(agora_ms)
    if ! terminou "$pid"; then
        echo "FALHA em $momento: o programa não terminou em ${LIMITE_MS} ms" >"$saida"
        kill -9 "$pid" 2>/dev/null || true
        return
    fi
    wait "$pid" && status=0 || status=$?
    if [[ $status -ne 0 || -s $saida.out || -s $saida.err ]]; then
        { echo "FALHA em $momento: status $status"; cat "$saida.out" "$saida.err"; } >"$saida"
        return
    fi
    echo "ok: fechado em $momento, terminou em $((fim - inicio)) ms" >"$saida"
}

n=0
for momento in "${momentos[@]}"; do
    while (($(jobs -rp | grep -vcx "$xvfb") >= AO_MESMO_TEMPO)); do sleep 0.05; done
    sessao "$momento" "$temp/sessao.$n" &
    n=$((n + 1))
done
while (($(jobs -rp | grep -vcx "$xvfb") > 0)); do sleep 0.05; done

falhas=0 pior=0
for ((i = 0; i < n; i++)); do
    linha=$(head -1 "$temp/sessao.$i" 2>/dev/null) || linha="FALHA em ${momentos[i]}: sem resultado"
    if [[ $linha != ok:* ]]; then
        cat "$temp/sessao.$i" 2>/dev/null || echo "$linha"
        falhas=$((falhas + 1))
        continue
    fi
    echo "$linha"
    ms=${linha##* em }
    ms=${ms% ms}
    ((ms > pior)) && pior=$ms
done
echo "pior tempo até terminar: ${pior} ms"
exit $((falhas > 0))
