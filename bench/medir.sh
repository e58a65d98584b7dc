#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures, in one run, the cost of a usage sample, the disk check over 50 disks, the peak memory
# of the window and its idle processor time, each against a baseline taken in the same run.
# Usage: bench/medir.sh [IDLE_SECONDS]   (default 60; 10 is enough for a quick check)
# Environment: VELTRIM_BUILD (build tree, default build-bench), VELTRIM_TELA (display, default 95),
#              VELTRIM_ESPERA (seconds until the main page is up, default 12).
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELTRIM_BUILD:-$raiz/build-bench}
ocioso=${1:-60}
espera=${VELTRIM_ESPERA:-12}
tela=:${VELTRIM_TELA:-95}

[[ $ocioso =~ ^[0-9]+$ && $ocioso -gt 0 ]] || { echo "IDLE_SECONDS must be a positive whole number" >&2; exit 2; }

tmp=$(mktemp -d)
pids=()
limpar() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap limpar EXIT
trap 'exit 130' INT TERM

falhar() {
    echo "medir.sh: $1" >&2
    if [[ -n ${2:-} && -s $2 ]]; then tail -n 20 "$2" >&2; fi
    exit 1
}

# Configure only when the tree is missing; always bring it up to date so no stale binary is timed.
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIM_BENCH=ON \
        -DVELTRIM_TESTS=OFF >"$tmp/cmake.log" 2>&1 || falhar "configure failed" "$tmp/cmake.log"
fi
cmake --build "$build" >"$tmp/build.log" 2>&1 || falhar "build failed" "$tmp/build.log"
bin=$build/bin

# --- a. usage sample vs. the bare reads, before any window runs so nothing competes for the CPU.
"$bin/veltrim_uso_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/bench.json" --benchmark_out_format=json >"$tmp/bench.log" 2>&1 ||
    falhar "benchmark failed" "$tmp/bench.log"
# Captured first so a parsing failure stops the script under set -e.
medianas=$(python3 - "$tmp/bench.json" <<'EOF'
import json, sys

ESCALA = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
medianas = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medianas[b["run_name"]] = b["cpu_time"] * ESCALA[b["time_unit"]]
print(f'{medianas["BM_linha_de_base"]:.0f} {medianas["BM_amostra_de_uso"]:.0f}')
EOF
)
read -r base_ns amostra_ns <<<"$medianas"

# --- a'. the disk check over 50 fake disks vs. only starting the same 51 processes (wall time).
"$bin/veltrim_disco_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/disco.json" --benchmark_out_format=json >"$tmp/disco.log" 2>&1 ||
    falhar "disk benchmark failed" "$tmp/disco.log"
medianas=$(python3 - "$tmp/disco.json" <<'EOF'
import json, sys

ESCALA = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
medianas = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medianas[b["run_name"].split("/")[0]] = b["real_time"] * ESCALA[b["time_unit"]]
print(f'{medianas["BM_so_os_51_processos"]:.2f} {medianas["BM_diagnostico_de_50_discos"]:.2f}')
EOF
)
read -r processos_ms disco_ms <<<"$medianas"

# --- a''. the hardware error check over 1,000,000 clean kernel records vs. grep on the same file;
# and its time over a journal of as many kernel messages.
"$bin/veltrim_erros_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/erros.json" --benchmark_out_format=json >"$tmp/erros.log" 2>&1 ||
    falhar "hardware error benchmark failed" "$tmp/erros.log"
medianas=$(python3 - "$tmp/erros.json" <<'EOF'
import json, sys

ESCALA = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
medianas = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medianas[b["run_name"].split("/")[0]] = b["real_time"] * ESCALA[b["time_unit"]]
print(" ".join(f'{medianas[n]:.2f}' for n in ("BM_grep_no_kmsg", "BM_verificacao_no_kmsg", "BM_verificacao_no_journal")))
EOF
)
read -r grep_ms kmsg_ms journal_ms <<<"$medianas"

# --- a'''. driver classification and matching vs. only lower-casing the same texts.
"$bin/veltrim_drivers_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/drivers.json" --benchmark_out_format=json >"$tmp/drivers.log" 2>&1 ||
    falhar "driver benchmark failed" "$tmp/drivers.log"
razoes_drivers=$(python3 - "$tmp/drivers.json" <<'EOF'
import json, sys

medianas = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        nome, n, m = b["run_name"].split("/")[:3]
        medianas[(nome, f"{n} x {m}")] = b["cpu_time"]
for tamanho in ("500 x 50", "1000 x 100", "10000 x 1000"):
    print(f'{tamanho}:{medianas[("BM_classificar_e_casar", tamanho)] / medianas[("BM_so_minusculas", tamanho)]:.2f}')
EOF
)

# --- Virtual display for the two windows.
[[ -e /tmp/.X${tela#:}-lock ]] && falhar "display $tela is already in use; set VELTRIM_TELA"
Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xdpyinfo -display "$tela" >/dev/null 2>&1 && break
    kill -0 "${pids[0]}" 2>/dev/null || falhar "Xvfb did not start" "$tmp/xvfb.log"
    sleep 0.1
done
xdpyinfo -display "$tela" >/dev/null 2>&1 || falhar "Xvfb did not answer on $tela" "$tmp/xvfb.log"

# Both started the same way and side by side, so they see the same display and fonts.
iniciar() {
    DISPLAY=$tela QT_QPA_PLATFORM=xcb "$1" >"$2" 2>&1 &
    pids+=($!)
}
campo_de_status() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
# utime + stime; the command name is cut off first since it may hold spaces.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
vivo() { kill -0 "$1" 2>/dev/null || falhar "$2 exited early" "$3"; }

iniciar "$bin/veltrim" "$tmp/veltrim.log"
veltrim=${pids[-1]}
iniciar "$bin/veltrim-janela-minima" "$tmp/minima.log"
minima=${pids[-1]}
sleep "$espera"
vivo "$veltrim" veltrim "$tmp/veltrim.log"
vivo "$minima" veltrim-janela-minima "$tmp/minima.log"

# --- b. peak memory once the main page is up.
hwm_veltrim=$(campo_de_status "$veltrim" VmHWM)
hwm_minima=$(campo_de_status "$minima" VmHWM)
kill "$minima"

# --- c. processor time while the main page sits idle.
hz=$(getconf CLK_TCK)
t0=$(ticks "$veltrim")
w0=$(date +%s.%N)
sleep "$ocioso"
vivo "$veltrim" veltrim "$tmp/veltrim.log"
t1=$(ticks "$veltrim")
w1=$(date +%s.%N)

while IFS=: read -r tamanho razao; do
    printf "%-44s %13.2fx\n" "drivers $tamanho / lower-casing only" "$razao"
done <<<"$razoes_drivers" >"$tmp/drivers.txt"

awk -v b="$base_ns" -v a="$amostra_ns" -v pm="$processos_ms" -v dm="$disco_ms" \
    -v gm="$grep_ms" -v km="$kmsg_ms" -v jm="$journal_ms" -v DRIVERS="$tmp/drivers.txt" -v hv="$hwm_veltrim" -v hm="$hwm_minima" \
    -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" 'BEGIN {
    cpu = (t1 - t0) / hz; parede = w1 - w0
    printf "%-44s %14s\n", "figure", "value"
    printf "%-44s %11.1f us\n", "BM_linha_de_base, median CPU", b / 1000
    printf "%-44s %11.1f us\n", "BM_amostra_de_uso, median CPU", a / 1000
    printf "%-44s %13.2fx\n", "sample / baseline", a / b
    printf "%-44s %11.1f ms\n", "BM_so_os_51_processos, median wall", pm
    printf "%-44s %11.1f ms\n", "BM_diagnostico_de_50_discos, median wall", dm
    printf "%-44s %13.2fx\n", "disk check / processes", dm / pm
    printf "%-44s %11.1f ms\n", "grep -c -F over 1M kmsg records, median", gm
    printf "%-44s %11.1f ms\n", "error check over the same file, median", km
    printf "%-44s %13.2fx\n", "error check / grep", km / gm
    printf "%-44s %11.1f ms\n", "error check over a 1M-message journal", jm
    while ((getline linha < DRIVERS) > 0) print linha
    printf "%-44s %11.1f MiB\n", "veltrim VmHWM", hv / 1024
    printf "%-44s %11.1f MiB\n", "veltrim-janela-minima VmHWM", hm / 1024
    printf "%-44s %13.2fx\n", "veltrim / janela-minima", hv / hm
    printf "%-44s %12.2f s\n", sprintf("veltrim CPU over %.1f s idle", parede), cpu
    printf "%-44s %12.3f %%\n", "veltrim idle, percent of one core", 100 * cpu / parede
}'
