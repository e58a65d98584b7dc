#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the running program under a virtual X server (Xvfb), for the README.
# Usage: scripts/captura_de_tela.sh [PROGRAM] [OUTPUT.png] [SECONDS]
#        scripts/captura_de_tela.sh --200 [PROGRAM] [SECONDS]
# The first form takes the main page. The second runs the program at a 200 % scale factor and
# takes the main page into docs/captura-200.png, then presses the driver button from the
# keyboard and takes the driver window into docs/drivers-200.png.
# Environment: VELTRIM_TELA (display number, default 97).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
escala=1
if [[ ${1:-} == --200 ]]; then
    escala=2
    shift
    programa=${1:-$raiz/build/bin/veltrim}
    saida=$raiz/docs/captura-200.png
    saida_drivers=$raiz/docs/drivers-200.png
    espera=${2:-9}
else
    programa=${1:-$raiz/build/bin/veltrim}
    saida=${2:-$raiz/docs/captura.png}
    saida_drivers=
    espera=${3:-9}
fi
tela=:${VELTRIM_TELA:-97}

mkdir -p "$(dirname "$saida")"
Xvfb "$tela" -screen 0 $((1280 * escala))x$((900 * escala))x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" ${app:-} 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$tela" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$tela

QT_SCALE_FACTOR=$escala QT_QPA_PLATFORM=xcb "$programa" >/dev/null 2>&1 &
app=$!
sleep "$espera"
pagina=$(xdotool search --name '^Veltrim - Diagnóstico do Sistema$')
import -window "$pagina" "$saida"
echo "$saida"
[[ -n $saida_drivers ]] || exit 0

# With nothing focused yet, the first Tab reaches the driver button, the first button of the page.
xdotool windowfocus --sync "$pagina"
xdotool key Tab
sleep 0.5
xdotool key space
janela=$(timeout 30 xdotool search --sync --name 'Verificação de Drivers$')
sleep 3
import -window "$janela" "$saida_drivers"
echo "$saida_drivers"
