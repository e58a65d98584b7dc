#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A SMART query that never ends must not hold the program, nor outlive it: installs the build with
# a SMART tool whose disk query hangs, then closes the window while that query is still running.
# Usage: disco_travado.sh BUILD_DIR
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
prefixo=$(mktemp -d)
limpar() {
    pkill -f "$prefixo/share/veltrim/smartctl" 2>/dev/null || true
    rm -rf "$prefixo"
}
trap limpar EXIT
cmake --install "$1" --prefix "$prefixo" >/dev/null
rm "$prefixo/share/veltrim/smartctl"
cat >"$prefixo/share/veltrim/smartctl" <<'FERRAMENTA'
#!/bin/sh
[ "$1" = --scan-open ] && { echo "/dev/sda -d sat # /dev/sda [SAT], ATA device"; exit 0; }
touch "$0.consultado"
while :; do sleep 1; done
FERRAMENTA
chmod 755 "$prefixo/share/veltrim/smartctl"
"$aqui/fechar_a_qualquer_momento.sh" "$prefixo/bin/veltrim" 6 8
[[ -e $prefixo/share/veltrim/smartctl.consultado ]] || { echo "FALHA: a consulta travada não chegou a rodar"; exit 1; }
# The program ends the query it was waiting for, and what the query started, on its way out.
for _ in $(seq 50); do
    pgrep -f "$prefixo/share/veltrim/smartctl" >/dev/null || exit 0
    sleep 0.1
done
echo "FALHA: a consulta travada ficou rodando depois que a janela fechou"
exit 1
