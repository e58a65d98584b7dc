#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the two hardware-error checks under Wine, with the Wine tests' stand-in powershell.exe
# in the prefix's system folder answering as PowerShell does, against a baseline of
# veltrim-relatorio.exe started only to print its help (Wine's own start and exit): the wall time
# of one process that runs both checks at once, as the window does, with the Wine server already
# running; the median, the lowest and the highest of RUNS runs, all in the same run of the script.
# Usage: bench/erros_de_hardware_no_wine.sh [RUNS]   (default 15)
set -euo pipefail
raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
vezes=${1:-15}
[[ $vezes =~ ^[0-9]+$ && $vezes -gt 0 ]] || { echo "RUNS must be a positive whole number" >&2; exit 2; }

source "$raiz/scripts/windows.d/comum.sh"
PACOTES_WINDOWS=()
for passo in portaudio compilar wine; do source "$raiz/scripts/windows.d/$passo.sh"; done
"$raiz/scripts/windows" build >/dev/null
build=$(pasta_build_windows)

pasta=$(mktemp -d "${TMPDIR:-/tmp}/veltrim-wine-XXXXXX")
trap 'encerrar_wine; rm -rf "$pasta"' EXIT
preparar_wine "$pasta"
cp "$build/powershell_substituto.exe" \
    "$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0/powershell.exe"

conta() {  # CASAS EXPRESSÃO
    awk "BEGIN { printf \"%.$1f\", $2 }"
}

# Prints "median lowest highest", in milliseconds, of RUNS runs of a Windows program.
tempos_ms() {  # PROGRAMA [ARGS...]
    local i t0 tempos=()
    for ((i = 0; i < vezes; i++)); do
        t0=$EPOCHREALTIME
        "$WINE" "$@" >/dev/null 2>&1
        tempos+=("$(conta 1 "($EPOCHREALTIME - $t0) * 1000")")
    done
    printf '%s\n' "${tempos[@]}" | sort -n |
        awk '{v[NR] = $1} END {printf "%.0f %.0f %.0f\n", v[int((NR + 1) / 2)], v[1], v[NR]}'
}

# The server stays up between runs, so each run pays for its own process only.
"$WINESERVER" -p
"$WINE" "$build/veltrim-relatorio.exe" --help >/dev/null 2>&1
read -r base base_min base_max < <(tempos_ms "$build/veltrim-relatorio.exe" --help)
echo "Servidor do Wine já de pé, $vezes execuções (mediana, menor–maior):"
printf '  veltrim-relatorio.exe --help (linha de base)  %5d ms  (%d–%d)\n' "$base" "$base_min" "$base_max"
for papel in sem_eventos evento erro; do
    read -r t t_min t_max < <(VELTRIM_PAPEL=$papel tempos_ms "$build/veltrim-verificacoes-de-erros.exe")
    printf '  as duas verificações, PowerShell %-11s %5d ms  (%d–%d), %s× a linha de base\n' \
        "$papel" "$t" "$t_min" "$t_max" "$(conta 2 "$t / $base")"
    # What the checks answered, so the figure is known to be the stand-in's.
    VELTRIM_PAPEL=$papel "$WINE" "$build/veltrim-verificacoes-de-erros.exe" 2>/dev/null | tr -d '\r' |
        sed 's/^/      /'
done
