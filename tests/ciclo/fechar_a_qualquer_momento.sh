#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb and closes its window at moments across loading, the page
# build and the running jobs. Each time the process must end within three seconds, with status 0
# and nothing on its standard output or error.
# Usage: fechar_a_qualquer_momento.sh PROGRAM [SECONDS...]
set -euo pipefail
programa=$1
shift
momentos=("$@")
[[ ${#momentos[@]} -eq 0 ]] && momentos=(0.3 1 2.5 5 5.1 5.3 6 8)
aqui=$(cd "$(dirname "$0")" && pwd)
tela=:$((60 + RANDOM % 30))
temp=$(mktemp -d)
Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$temp"' EXIT
for _ in $(seq 100); do xdpyinfo -display "$tela" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$tela QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$temp
chmod 700 "$temp"

falhas=0
for momento in "${momentos[@]}"; do
    "$programa" >"$temp/saida" 2>"$temp/erros" &
    pid=$!
    sleep "$momento"
    # The window may not be mapped yet at the earliest moments.
    for _ in $(seq 50); do /usr/bin/python3 "$aqui/fechar_janela.py" "$pid" && break; sleep 0.1; done
    status=
    for _ in $(seq 30); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && status=0 || status=$?
            break
        fi
        sleep 0.1
    done
    if [[ -z $status ]]; then
        echo "FALHA em ${momento}s: o programa não terminou"
        kill -9 "$pid" 2>/dev/null || true
        falhas=$((falhas + 1))
    elif [[ $status -ne 0 || -s $temp/saida || -s $temp/erros ]]; then
        echo "FALHA em ${momento}s: status $status"
        cat "$temp/saida" "$temp/erros"
        falhas=$((falhas + 1))
    else
        echo "ok: fechado em ${momento}s"
    fi
done
exit $((falhas > 0))
