#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures veltrim-relatorio.exe under Wine, after the prefix exists: the wall time of the report
# and of its driver check against a baseline of the same program started only to print its help
# (Wine's own start and exit), each with the Wine server already running and with it stopped before
# every run; then veltrim-tempos.exe breaks the time down into the platform queries.
# Usage: bench/wine.sh [RUNS]   (default 5)
set -euo pipefail
raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
vezes=${1:-5}
[[ $vezes =~ ^[0-9]+$ && $vezes -gt 0 ]] || { echo "RUNS must be a positive whole number" >&2; exit 2; }

source "$raiz/scripts/windows.d/comum.sh"
PACOTES_WINDOWS=()
for passo in portaudio compilar wine; do source "$raiz/scripts/windows.d/$passo.sh"; done
"$raiz/scripts/windows" build >/dev/null
build=$(pasta_build_windows)

pasta=$(mktemp -d "${TMPDIR:-/tmp}/veltrim-wine-XXXXXX")
trap 'encerrar_wine; rm -rf "$pasta"' EXIT
cd "$raiz"

conta() {  # CASAS EXPRESSÃO
    awk "BEGIN { printf \"%.$1f\", $2 }"
}

inicio=$EPOCHREALTIME
preparar_wine "$pasta"
printf 'Criar o prefixo (wineboot -i): %s s, %s\n' "$(conta 1 "$EPOCHREALTIME - $inicio")" \
    "$(du -sh "$WINEPREFIX" | cut -f1)"

# Prints the median wall time, in milliseconds, of RUNS runs of a Windows program. With "parado",
# the Wine server is stopped before each run.
mediana_ms() {  # servidor(de_pe|parado) PROGRAMA [ARGS...]
    local servidor=$1 i t0 tempos=()
    shift
    for ((i = 0; i < vezes; i++)); do
        [[ $servidor == parado ]] && encerrar_wine
        t0=$EPOCHREALTIME
        "$WINE" "$@" >/dev/null 2>&1
        tempos+=("$(conta 1 "($EPOCHREALTIME - $t0) * 1000")")
    done
    printf '%s\n' "${tempos[@]}" | sort -n | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}'
}

relatorio=$build/veltrim-relatorio.exe
for servidor in de_pe parado; do
    [[ $servidor == de_pe ]] && "$WINE" "$relatorio" --help >/dev/null 2>&1
    base=$(mediana_ms "$servidor" "$relatorio" --help)
    cartoes=$(mediana_ms "$servidor" "$relatorio")
    drivers=$(mediana_ms "$servidor" "$relatorio" --drivers)
    if [[ $servidor == de_pe ]]; then estado="já de pé"; else estado="parado antes de cada execução"; fi
    echo "Servidor do Wine $estado (mediana de $vezes):"
    printf '  --help (linha de base)  %6d ms\n' "$base"
    printf '  relatório               %6d ms  (%s× a linha de base; 500 ms são a medida da CPU)\n' \
        "$cartoes" "$(conta 1 "$cartoes / $base")"
    printf '  --drivers               %6d ms  (%s× a linha de base)\n' "$drivers" "$(conta 1 "$drivers / $base")"
done

echo "Cada consulta dentro de um processo (veltrim-tempos.exe $vezes):"
"$WINE" "$build/veltrim-tempos.exe" "$vezes" 2>/dev/null | tr -d '\r' | sed 's/^/  /'
