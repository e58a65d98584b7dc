# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Functions shared by the benchmark scripts (bench/*.sh). Sourced, not run.

raiz=${raiz:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# Background processes the script started (the virtual display, the windows measured), stopped at
# exit.
processos=()

# Stops the script with a message and, when LOG is given and not empty, its last lines.
falhar() {  # MENSAGEM [LOG]
    echo "${0##*/}: $1" >&2
    if [[ -n ${2:-} && -s $2 ]]; then tail -n 20 "$2" >&2; fi
    exit 1
}

# Prints VALUE when it is a whole number of at least MINIMUM (default 1); else says so and fails
# with status 2, which stops the script that assigns it.
argumento_inteiro() {  # VALOR NOME [MÍNIMO]
    local minimo=${3:-1}
    if [[ $1 =~ ^[0-9]+$ && $1 -ge $minimo ]]; then
        printf '%s\n' "$1"
    elif [[ $minimo -eq 1 ]]; then
        echo "$2 must be a positive whole number" >&2
        return 2
    else
        echo "$2 must be a whole number of at least $minimo" >&2
        return 2
    fi
}

# Makes the script's temporary folder, $tmp, removed at exit once the background processes and the
# script's own Wine server are stopped.
criar_pasta_temporaria() {
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/veltrim-bench-XXXXXX")
    trap limpar EXIT
    trap 'exit 130' INT TERM
}

limpar() {
    local pid
    for pid in "${processos[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${processos[@]}"; do wait "$pid" 2>/dev/null || true; done
    if declare -F encerrar_wine >/dev/null; then encerrar_wine; fi
    rm -rf "$tmp"
}

# Brings the Release tree with the benchmarks, $build (VELTRIM_BUILD, default build-bench), up to
# date, all of it or the targets given; its programs are in $bin. Configure only when the tree is
# missing; always bring it up to date so no stale binary is timed. CMAKE_BUILD_PARALLEL_LEVEL, when
# set, limits the build's jobs.
compilar_release() {  # [ALVO...]
    build=${VELTRIM_BUILD:-$raiz/build-bench}
    bin=$build/bin
    local alvos=()
    if [[ $# -gt 0 ]]; then alvos=(--target "$@"); fi
    if [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIM_BENCH=ON \
            -DVELTRIM_TESTS=OFF >"$tmp/cmake.log" 2>&1 || falhar "configure failed" "$tmp/cmake.log"
    fi
    cmake --build "$build" "${alvos[@]}" >"$tmp/build.log" 2>&1 || falhar "build failed" "$tmp/build.log"
}

# Starts a virtual display at $tela and waits until it answers.
iniciar_tela() {
    [[ -e /tmp/.X${tela#:}-lock ]] && falhar "display $tela is already in use; set VELTRIM_TELA"
    Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    processos+=($!)
    local xvfb=$! _
    for _ in $(seq 100); do
        xdpyinfo -display "$tela" >/dev/null 2>&1 && break
        kill -0 "$xvfb" 2>/dev/null || falhar "Xvfb did not start" "$tmp/xvfb.log"
        sleep 0.1
    done
    xdpyinfo -display "$tela" >/dev/null 2>&1 || falhar "Xvfb did not answer on $tela" "$tmp/xvfb.log"
}

# Prints a field of /proc/PID/status, in its own unit (kB for the memory ones).
campo_de_status() {  # PID CHAVE
    awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"
}

# Makes a system journal, PASTA/<machine id>/system.journal, from the export-format text that the
# Python program on standard input writes into the file named by its first argument (the further
# arguments follow it).
criar_journal() {  # PASTA [ARGUMENT...]
    local maquina
    maquina=$(</etc/machine-id)
    mkdir -p "$1/$maquina"
    python3 - "$1/registros.export" "${@:2}"
    /lib/systemd/systemd-journal-remote --output="$1/$maquina/system.journal" "$1/registros.export" \
        >"$tmp/journal.log" 2>&1 || falhar "systemd-journal-remote failed" "$tmp/journal.log"
    rm -f "$1/registros.export"
}

# Makes once, and keeps in $preparo/journal-MENSAGENS/journal, a system journal of MENSAGENS
# kernel messages as a laptop logs them when a USB device comes and goes.
preparar_journal() {  # MENSAGENS
    local pasta=$preparo/journal-$1
    [[ -f $pasta/pronto ]] && return 0
    rm -rf "$pasta"
    criar_journal "$pasta/journal" "$1" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(int(sys.argv[2])):
        f.write(f"__REALTIME_TIMESTAMP={1766268000000000 + i}\n__MONOTONIC_TIMESTAMP={5000000 + i}\n"
                "_BOOT_ID=6f3c2a8e9b1d4f0a8c7e5d3b2a1f0e9d\n_TRANSPORT=kernel\nPRIORITY=6\n"
                f"MESSAGE=usb 1-{i % 12}: new high-speed USB device number {i % 128} using xhci_hcd\n\n")
PY
    touch "$pasta/pronto"
}

# Prints "median lowest highest count" of the numbers on standard input, with CASAS decimal places
# or in full.
resumo() {  # [CASAS]
    python3 "$raiz/bench/estatistica.py" resumo "$@"
}

# --- The two Wine benchmarks.

# The Windows build, made or brought up to date by scripts/windows, in $build; the functions of its
# Wine step; and the temporary folder, where the caller makes the prefix with preparar_wine. The
# programs run from the repository, as in the Wine step.
preparar_windows() {
    local passo
    source "$raiz/scripts/windows.d/comum.sh"
    PACOTES_WINDOWS=()
    for passo in portaudio compilar wine; do source "$raiz/scripts/windows.d/$passo.sh"; done
    "$raiz/scripts/windows" build >/dev/null
    build=$(pasta_build_windows)
    criar_pasta_temporaria
    cd "$raiz"
}

conta() {  # CASAS EXPRESSÃO
    awk "BEGIN { printf \"%.$1f\", $2 }"
}

# Prints "median lowest highest count", in whole milliseconds, of $vezes runs of a Windows program.
# With "parado", the Wine server is stopped before each run.
tempos_no_wine() {  # servidor(de_pe|parado) PROGRAMA [ARGS...]
    local servidor=$1 i t0 tempos=()
    shift
    for ((i = 0; i < vezes; i++)); do
        [[ $servidor == parado ]] && encerrar_wine
        t0=$EPOCHREALTIME
        "$WINE" "$@" >/dev/null 2>&1
        tempos+=("$(conta 1 "($EPOCHREALTIME - $t0) * 1000")")
    done
    printf '%s\n' "${tempos[@]}" | resumo 0
}
