#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Gera as imagens do logotipo Veltrim a partir dos SVGs desta pasta:
#   logo.png  - logotipo largo (360 px de largura, fundo transparente)
#   logo.ico  - ícone multi-tamanho (16, 24, 32, 48, 64, 128, 256)
#   icones/N.png - o ícone do menu de aplicativos, N×N px (16, 22, 24, 32, 48, 64, 128, 256)
#
# As imagens geradas vão para o repositório: assim a compilação, inclusive a do Windows, não
# precisa de um renderizador de SVG, e o pacote sai igual seja qual for o da máquina.
#
# Requer: librsvg2-bin (rsvg-convert) e icoutils (icotool).
# Pode ser chamado de qualquer diretório; as saídas ficam ao lado do script.
set -euo pipefail

cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"

for cmd in rsvg-convert icotool; do
    if ! command -v "$cmd" >/dev/null 2>&1; then
        echo "render.sh: '$cmd' não encontrado (instale librsvg2-bin e icoutils)" >&2
        exit 1
    fi
done

tmpdir="$(mktemp -d)"
trap 'rm -rf -- "$tmpdir"' EXIT

# render_png SVG SIZE OUT
# Rasteriza SVG com SIZE px de largura (altura proporcional; ícones
# quadrados saem SIZE×SIZE) em OUT, com fundo transparente.
render_png() {
    local svg="$1" size="$2" out="$3"
    mkdir -p -- "$(dirname -- "$out")"
    rsvg-convert --format=png --width="$size" \
        --output="$out" -- "$svg"
}

# Logotipo largo.
render_png logo.svg 360 "$tmpdir/logo.png"

# Ícone: entradas BMP de 16 a 128, entrada PNG para 256.
ico_args=()
for size in 16 24 32 48 64 128; do
    render_png logo-icone.svg "$size" "$tmpdir/icone-$size.png"
    ico_args+=("$tmpdir/icone-$size.png")
done
render_png logo-icone.svg 256 "$tmpdir/icone-256.png"
ico_args+=(--raw="$tmpdir/icone-256.png")
icotool --create --output="$tmpdir/logo.ico" "${ico_args[@]}"

# Ícones do menu de aplicativos (tema hicolor).
for size in 16 22 24 32 48 64 128 256; do
    render_png logo-icone.svg "$size" "$tmpdir/icones/$size.png"
done

# Só substitui as saídas depois de tudo gerado com sucesso.
mv -f -- "$tmpdir/logo.png" logo.png
mv -f -- "$tmpdir/logo.ico" logo.ico
mkdir -p icones
mv -f -- "$tmpdir"/icones/*.png icones/
chmod 644 logo.png logo.ico icones/*.png

echo "render.sh: gerados logo.png, logo.ico e icones/ em $(pwd)"
