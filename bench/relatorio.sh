#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The report's wall time against the half second of the processor sample it takes, which no report
# can take less than, on the system as it is and with a system journal of 1,000,000 and of
# 3,000,000 kernel messages (made by systemd-journal-remote from export-format input, bound over
# /var/log/journal in a private mount namespace), run after run, interleaved at random. With
# VELTRIM_ANTES, the report program of another build (an older commit's, say) runs as often in
# each set-up, interleaved with this one: only figures of one run compare.
# Usage: bench/relatorio.sh [RUNS]   (default 10 in each set-up; root)
# Environment: VELTRIM_BUILD (build tree, default build-bench), VELTRIM_ANTES (the veltrim-relatorio
#              program to compare with), VELTRIM_PREPARO (where the journals are made and kept,
#              default the build tree's bench-preparo/).
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$raiz/bench/comum.sh"
vezes=$(argumento_inteiro "${1:-10}" RUNS)
[[ $(id -u) -eq 0 ]] || falhar "relatorio.sh binds journals in a mount namespace: run it as root"

criar_pasta_temporaria
compilar_release veltrim-relatorio veltrim-leitor
preparo=${VELTRIM_PREPARO:-$build/bench-preparo}

configuracoes=(bare 1000000 3000000)
preparar_journal 1000000
preparar_journal 3000000

programas=(depois)
declare -A caminho=([depois]=$bin/veltrim-relatorio)
if [[ -n ${VELTRIM_ANTES:-} ]]; then
    [[ -x $VELTRIM_ANTES ]] || falhar "VELTRIM_ANTES is no program: $VELTRIM_ANTES"
    programas=(antes depois)
    caminho[antes]=$VELTRIM_ANTES
fi

for c in "${configuracoes[@]}"; do
    for p in "${programas[@]}"; do
        for _ in $(seq "$vezes"); do echo "$c $p"; done
    done
done | shuf >"$tmp/ordem"
while read -r c p; do
    if [[ $c == bare ]]; then
        comando=("${caminho[$p]}")
    else
        comando=(unshare -m --propagation private sh -c
            "mount --bind \"\$0\" /var/log/journal && exec \"\$1\"" "$preparo/journal-$c/journal"
            "${caminho[$p]}")
    fi
    t0=$EPOCHREALTIME
    "${comando[@]}" >/dev/null 2>"$tmp/relatorio.log" || falhar "${caminho[$p]} failed ($c)" "$tmp/relatorio.log"
    echo "$c $p $(conta 3 "($EPOCHREALTIME - $t0) * 1000")" >>"$tmp/tempos"
done <"$tmp/ordem"

printf "%-48s %s\n" "report wall time, ms" "median  (min, max, n)   median / 500 ms"
for c in "${configuracoes[@]}"; do
    for p in "${programas[@]}"; do
        read -r mediana menor maior n < <(awk -v c="$c" -v p="$p" '$1 == c && $2 == p { print $3 }' "$tmp/tempos" | resumo 1)
        if [[ $c == bare ]]; then nome="system as it is"; else nome="journal of $c kernel messages"; fi
        awk -v nome="$nome: $p" -v m="$mediana" -v a="$menor" -v b="$maior" -v n="$n" \
            'BEGIN { printf "%-48s %7.1f  (%.1f, %.1f, %d)   %.3fx\n", nome, m, a, b, n, m / 500 }'
    done
done
