#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a throwaway prefix and checks what the desktop takes from it: the menu
# entry and the software-centre metadata pass their validators with no remark at all, the
# metadata's newest release is the project's version, and every menu icon has the size of its
# folder.
# Usage: area_de_trabalho.sh BUILD_DIR VERSION
set -euo pipefail
versao=$2
prefixo=$(mktemp -d)
trap 'rm -rf "$prefixo"' EXIT
cmake --install "$1" --prefix "$prefixo/usr" >/dev/null
dados=$prefixo/usr/share
id=br.com.veltrim.diagnostico
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

# desktop-file-validate prints its remarks and still exits 0 on hints.
saida=$(desktop-file-validate "$dados/applications/$id.desktop" 2>&1) || true
[[ -z $saida ]] || falha "desktop-file-validate: $saida"

# validate-tree runs the same checks as validate on every installed metadata file, and also looks
# for the menu entry that the metadata launches.
if ! saida=$(appstreamcli validate-tree --no-net --pedantic --strict "$prefixo" 2>&1) ||
    grep -qE '^ *[EWIP]: ' <<<"$saida"; then
    falha "appstreamcli: $saida"
fi

ultima=$(grep -oP '<release version="\K[^"]+' "$dados/metainfo/$id.metainfo.xml" | head -n 1)
[[ $ultima == "$versao" ]] || falha "a última versão nos metadados é '$ultima', o projeto é $versao"

for tamanho in 16 22 24 32 48 64 128 256; do
    icone=$dados/icons/hicolor/${tamanho}x$tamanho/apps/$id.png
    [[ $(file -b "$icone" 2>&1) == "PNG image data, $tamanho x $tamanho,"* ]] ||
        falha "$icone: $(file -b "$icone" 2>&1)"
done
[[ $(file -b "$dados/icons/hicolor/scalable/apps/$id.svg") == "SVG Scalable Vector Graphics image" ]] ||
    falha "falta o ícone SVG"

[[ $falhas -eq 0 ]] && echo ok
exit $((falhas > 0))
