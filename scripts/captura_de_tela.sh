#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshot of the running program under a virtual X server (Xvfb), for the README.
# Usage: scripts/captura_de_tela.sh [PROGRAM] [OUTPUT.png] [SECONDS]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
programa=${1:-$raiz/build/bin/veltrim}
saida=${2:-$raiz/docs/captura.png}
espera=${3:-9}
tela=:${VELTRIM_TELA:-97}

mkdir -p "$(dirname "$saida")"
Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" ${app:-} 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$tela" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$tela QT_QPA_PLATFORM=xcb "$programa" >/dev/null 2>&1 &
app=$!
sleep "$espera"
DISPLAY=$tela import -window root -crop 1000x800+0+0 "$saida"
echo "$saida"
