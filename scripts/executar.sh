#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Veltrim Diagnóstico.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DVELTRIM_TESTS=OFF
cmake --build "$raiz/build"
# Without a display Qt stops with an abort and a message in English; a platform chosen by name
# (offscreen, vnc) needs none.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    cat >&2 <<MENSAGEM
O Veltrim Diagnóstico abre uma janela, e aqui não há sessão gráfica (DISPLAY e WAYLAND_DISPLAY
estão vazias). Rode-o de dentro de uma sessão gráfica, ou veja o mesmo diagnóstico como texto:

  $raiz/build/bin/veltrim-relatorio
MENSAGEM
    exit 1
fi
exec "$raiz/build/bin/veltrim"
