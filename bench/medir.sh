#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures, in one run, the cost of a usage sample, the report's time, the disk check over 50
# disks, the peak memory of the window and its idle processor time, each against a baseline taken
# in the same run; and the growth of resident memory over a soak of the page's usage passes and
# driver windows.
# Usage: bench/medir.sh [IDLE_SECONDS]   (default 60; 10 is enough for a quick check)
# Environment: VELTRIM_BUILD (build tree, default build-bench), VELTRIM_TELA (display, default 95),
#              VELTRIM_ESPERA (seconds until the main page is up, default 12).
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$raiz/bench/comum.sh"
ocioso=$(argumento_inteiro "${1:-60}" IDLE_SECONDS)
espera=${VELTRIM_ESPERA:-12}
tela=:${VELTRIM_TELA:-95}

criar_pasta_temporaria
compilar_release

# Runs the named runs of one benchmark binary (a run timed by the wall clock named without its
# "/real_time") and prints the median of FIELD (cpu_time or real_time) of each, in milliseconds,
# space-separated. Repetitions of the runs are interleaved at random, so a slow spell of the machine
# does not fall on one side of a ratio only.
medianas() {  # BINARY FIELD RUN...
    local binario=$1 campo=$2 filtro
    shift 2
    filtro=$(IFS='|'; echo "^($*)(/real_time)?\$")
    "$bin/$binario" --benchmark_filter="$filtro" --benchmark_repetitions=10 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_out="$tmp/$binario.json" \
        --benchmark_out_format=json >"$tmp/$binario.log" 2>&1 || falhar "$binario failed" "$tmp/$binario.log"
    python3 "$raiz/bench/estatistica.py" benchmark "$tmp/$binario.json" "$campo" "$@"
}

# --- a. usage sample vs. the bare reads, before any window runs so nothing competes for the CPU.
# Each result is captured first so a parsing failure stops the script under set -e.
r=$(medianas veltrim_uso_bench cpu_time BM_linha_de_base BM_amostra_de_uso)
read -r base_ms amostra_ms <<<"$r"

# --- the report against the half second of the processor sample it takes, which no report can
# take less than: the wall time of 10 runs, with nothing else running.
for _ in $(seq 10); do
    t0=$EPOCHREALTIME
    "$bin/veltrim-relatorio" >/dev/null 2>"$tmp/relatorio.log" || falhar "veltrim-relatorio failed" "$tmp/relatorio.log"
    conta 3 "($EPOCHREALTIME - $t0) * 1000"
    echo
done >"$tmp/relatorio.txt"
read -r relatorio_ms _ relatorio_max_ms _ < <(resumo 3 <"$tmp/relatorio.txt")

# --- the disk check over 50 fake disks vs. only starting the same 51 processes (wall time), and
# the reading of 50 real full reports, which the tool's runs dwarf.
r=$(medianas veltrim_disco_bench real_time BM_so_os_51_processos BM_diagnostico_de_50_discos \
    BM_leitura_de_50_relatorios)
read -r processos_ms disco_ms leitura_ms <<<"$r"

# --- the hardware error check over 1,000,000 clean kernel records vs. grep on the same file, and
# its time over a journal of as many kernel messages, read in one part and in the parts the check
# reads at once here (as many as there are processors, at most 4).
partes=$(nproc)
((partes > 4)) && partes=4
r=$(medianas veltrim_erros_bench real_time BM_grep_no_kmsg/1000000 BM_verificacao_no_kmsg/1000000 \
    BM_verificacao_no_journal/1000000/1 "BM_verificacao_no_journal/1000000/$partes")
read -r grep_ms kmsg_ms journal_um_ms journal_ms <<<"$r"

# --- driver classification and matching vs. only lower-casing the same texts.
tamanhos=(500/50 1000/100 10000/1000)
nomes=()
for t in "${tamanhos[@]}"; do nomes+=("BM_so_minusculas/$t" "BM_classificar_e_casar/$t"); done
r=$(medianas veltrim_drivers_bench cpu_time "${nomes[@]}")
read -r -a drivers_ms <<<"$r"
for i in "${!tamanhos[@]}"; do
    awk -v t="${tamanhos[$i]/\// x }" -v base="${drivers_ms[2 * i]}" -v caso="${drivers_ms[2 * i + 1]}" \
        'BEGIN { printf "%-44s %13.2fx\n", "drivers " t " / lower-casing only", caso / base }'
done >"$tmp/drivers.txt"

# --- the soak: resident memory over 10,000 usage passes and 200 driver windows, offscreen. It
# fails by itself when either grows by 1 MiB or more after its warm-up.
QT_QPA_PLATFORM=offscreen "$bin/veltrim-resistencia" >"$tmp/resistencia.txt" 2>"$tmp/resistencia.log" ||
    falhar "veltrim-resistencia failed" "$tmp/resistencia.txt"
grep ', growth' "$tmp/resistencia.txt" >"$tmp/crescimento.txt"

# --- Virtual display for the two windows.
iniciar_tela

# Both started the same way and side by side, so they see the same display and fonts.
iniciar() {
    DISPLAY=$tela QT_QPA_PLATFORM=xcb "$1" >"$2" 2>&1 &
    processos+=($!)
}
vivo() { kill -0 "$1" 2>/dev/null || falhar "$2 exited early" "$3"; }

iniciar "$bin/veltrim" "$tmp/veltrim.log"
veltrim=${processos[-1]}
iniciar "$bin/veltrim-janela-minima" "$tmp/minima.log"
minima=${processos[-1]}
sleep "$espera"
vivo "$veltrim" veltrim "$tmp/veltrim.log"
vivo "$minima" veltrim-janela-minima "$tmp/minima.log"

# --- b. peak memory once the main page is up.
hwm_veltrim=$(campo_de_status "$veltrim" VmHWM)
hwm_minima=$(campo_de_status "$minima" VmHWM)
kill "$minima"

# --- c. processor time while the main page sits idle: perf's task clock of every thread, in
# nanoseconds, where the kernel's per-process times count only whole clock ticks.
w0=$(date +%s.%N)
cpu_ms=$(perf stat -x, -e task-clock -p "$veltrim" -- sleep "$ocioso" 2>&1 >/dev/null |
    awk -F, '$3 == "task-clock" { print ($1 ~ /^[0-9]/) ? $1 : 0 }')
w1=$(date +%s.%N)
vivo "$veltrim" veltrim "$tmp/veltrim.log"
[[ -n $cpu_ms ]] || falhar "perf stat gave no task clock"

awk -v b="$base_ms" -v a="$amostra_ms" -v pm="$processos_ms" -v dm="$disco_ms" -v lm="$leitura_ms" \
    -v gm="$grep_ms" -v km="$kmsg_ms" -v ju="$journal_um_ms" -v jm="$journal_ms" -v jp="$partes" -v DRIVERS="$tmp/drivers.txt" -v SOAK="$tmp/crescimento.txt" -v hv="$hwm_veltrim" -v hm="$hwm_minima" \
    -v cm="$cpu_ms" -v w0="$w0" -v w1="$w1" -v rm="$relatorio_ms" -v rx="$relatorio_max_ms" 'BEGIN {
    cpu = cm / 1000; parede = w1 - w0
    printf "%-44s %14s\n", "figure", "value"
    printf "%-44s %11.1f us\n", "BM_linha_de_base, median CPU", b * 1000
    printf "%-44s %11.1f us\n", "BM_amostra_de_uso, median CPU", a * 1000
    printf "%-44s %13.2fx\n", "sample / baseline", a / b
    printf "%-44s %11.1f ms\n", "veltrim-relatorio, median wall of 10", rm
    printf "%-44s %13.3fx\n", "report / its 0.5 s sample (median)", rm / 500
    printf "%-44s %13.3fx\n", "report / its 0.5 s sample (slowest run)", rx / 500
    printf "%-44s %11.1f ms\n", "BM_so_os_51_processos, median wall", pm
    printf "%-44s %11.1f ms\n", "BM_diagnostico_de_50_discos, median wall", dm
    printf "%-44s %13.2fx\n", "disk check / processes", dm / pm
    printf "%-44s %11.2f ms\n", "reading 50 real reports, median wall", lm
    printf "%-44s %12.2f %%\n", "reading 50 reports / processes", 100 * lm / pm
    printf "%-44s %11.1f ms\n", "grep -c -F over 1M kmsg records, median", gm
    printf "%-44s %11.1f ms\n", "error check over the same file, median", km
    printf "%-44s %13.2fx\n", "error check / grep", km / gm
    printf "%-44s %11.1f ms\n", "error check over a 1M-message journal, 1 part", ju
    printf "%-44s %11.1f ms\n", sprintf("the same in %d parts at once", jp), jm
    printf "%-44s %13.2fx\n", "parts at once / 1 part", jm / ju
    while ((getline linha < DRIVERS) > 0) print linha
    printf "%-44s %11.1f MiB\n", "veltrim VmHWM", hv / 1024
    printf "%-44s %11.1f MiB\n", "veltrim-janela-minima VmHWM", hm / 1024
    printf "%-44s %13.2fx\n", "veltrim / janela-minima", hv / hm
    printf "%-44s %12.4f s\n", sprintf("veltrim CPU over %.1f s idle", parede), cpu
    printf "%-44s %12.3f %%\n", "veltrim idle, percent of one core", 100 * cpu / parede
    while ((getline linha < SOAK) > 0) print linha
}'
