#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closes the program at every moment of its life (fechar_a_qualquer_momento.sh), with a copy of
# it whose SMART tool takes a second and a half per disk, so the disk check is still running at
# the moments after the page build, as it is on a machine with a few slow disks.
# Usage: ciclo_de_vida.sh PROGRAM
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$aqui/../fixtures" && pwd)
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
mkdir -p "$pasta/bin" "$pasta/share/veltrim"
cp "$1" "$pasta/bin/veltrim"
cp "$(dirname "$1")/../share/veltrim/"logo.* "$pasta/share/veltrim/"
cat >"$pasta/share/veltrim/smartctl" <<FERRAMENTA
#!/bin/sh
if [ "\$1" = --scan-open ]; then cat '$fixtures/smartctl/scan_tres_discos.txt'; exit 0; fi
sleep 1.5
cat '$fixtures/smartctl/ata_saudavel.txt'
FERRAMENTA
chmod 755 "$pasta/share/veltrim/smartctl"
"$aqui/fechar_a_qualquer_momento.sh" "$pasta/bin/veltrim"
