#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window against the minimal window (veltrim-janela-minima), launch after launch, interleaved
# at random, under one virtual display: the time from exec to the window mapped and the peak
# resident memory once the main page is up, in three set-ups; then the processor time and the
# context switches (each a wake-up or a preemption) of every thread over an idle spell.
#   bare     the system as it is;
#   alsa     ALSA's plugin configurations of a usual desktop (Debian's libasound2-plugins and the
#            libraries they load, downloaded with apt-get download and unpacked, never installed),
#            laid over /usr/share/alsa, /etc and the library folder in a private mount namespace;
#   journal  a system journal of 1,000,000 kernel messages, made by systemd-journal-remote from
#            export-format input, bound over /var/log/journal in a private mount namespace.
# The two set-ups with a namespace need root; without it only bare is measured.
# Usage: bench/janela.sh [LAUNCHES]   (default 10 of each program in each set-up)
# Environment: VELTRIM_BUILD (build tree, default build-bench), VELTRIM_TELA (display, default 96),
#              VELTRIM_ESPERA (seconds until the main page is up, default 10), VELTRIM_OCIOSO
#              (idle seconds, default 60), VELTRIM_PREPARO (where the set-ups are prepared and
#              kept, default the build tree's bench-preparo/).
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELTRIM_BUILD:-$raiz/build-bench}
vezes=${1:-10}
espera=${VELTRIM_ESPERA:-10}
ocioso=${VELTRIM_OCIOSO:-60}
tela=:${VELTRIM_TELA:-96}
preparo=${VELTRIM_PREPARO:-$build/bench-preparo}
multiarch=$(gcc -print-multiarch)

[[ $vezes =~ ^[0-9]+$ && $vezes -gt 0 ]] || { echo "LAUNCHES must be a positive whole number" >&2; exit 2; }

tmp=$(mktemp -d)
xvfb=
limpar() {
    if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap limpar EXIT
trap 'exit 130' INT TERM

falhar() {
    echo "janela.sh: $1" >&2
    if [[ -n ${2:-} && -s $2 ]]; then tail -n 20 "$2" >&2; fi
    exit 1
}

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRIM_BENCH=ON \
        -DVELTRIM_TESTS=OFF >"$tmp/cmake.log" 2>&1 || falhar "configure failed" "$tmp/cmake.log"
fi
cmake --build "$build" --target veltrim veltrim-audio veltrim-leitor veltrim-janela-minima >"$tmp/build.log" 2>&1 ||
    falhar "build failed" "$tmp/build.log"
bin=$build/bin

# --- The set-ups, prepared once and kept.
preparar_alsa() {
    local pasta=$preparo/alsa pacotes deb
    [[ -f $pasta/pronto ]] && return 0
    rm -rf "$pasta"
    mkdir -p "$pasta/debs" "$pasta/raiz"
    # What installing the plugins would bring onto this system, as apt itself works it out.
    mapfile -t pacotes < <(apt-get -s install --no-install-recommends libasound2-plugins 2>/dev/null |
        awk '/^Inst/ { print $2 }')
    [[ ${#pacotes[@]} -gt 0 ]] || falhar "apt-get found nothing to download for libasound2-plugins"
    (cd "$pasta/debs" && apt-get download "${pacotes[@]}" >"$tmp/apt.log" 2>&1) ||
        falhar "apt-get download failed" "$tmp/apt.log"
    for deb in "$pasta"/debs/*.deb; do dpkg-deb -x "$deb" "$pasta/raiz"; done
    touch "$pasta/pronto"
}

preparar_journal() {
    local pasta=$preparo/journal maquina
    maquina=$(</etc/machine-id)
    [[ -f $pasta/pronto ]] && return 0
    rm -rf "$pasta"
    mkdir -p "$pasta/journal/$maquina"
    python3 - "$pasta/registros.export" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(1_000_000):
        f.write(f"__REALTIME_TIMESTAMP={1766268000000000 + i}\n__MONOTONIC_TIMESTAMP={5000000 + i}\n"
                "_BOOT_ID=6f3c2a8e9b1d4f0a8c7e5d3b2a1f0e9d\n_TRANSPORT=kernel\nPRIORITY=6\n"
                f"MESSAGE=usb 1-{i % 12}: new high-speed USB device number {i % 128} using xhci_hcd\n\n")
PY
    /lib/systemd/systemd-journal-remote --output="$pasta/journal/$maquina/system.journal" \
        "$pasta/registros.export" >"$tmp/journal.log" 2>&1 || falhar "systemd-journal-remote failed" "$tmp/journal.log"
    rm -f "$pasta/registros.export"
    touch "$pasta/pronto"
}

# The command that runs a program in a set-up.
lancador() {  # SETUP
    local a=$preparo/alsa/raiz
    case $1 in
        bare) echo "" ;;
        alsa) echo "mount -t overlay overlay -o lowerdir=$a/usr/share/alsa:/usr/share/alsa /usr/share/alsa &&
                    mount -t overlay overlay -o lowerdir=$a/etc:/etc /etc &&
                    mount -t overlay overlay -o lowerdir=$a/usr/lib/$multiarch:/usr/lib/$multiarch /usr/lib/$multiarch &&" ;;
        journal) echo "mount --bind $preparo/journal/journal /var/log/journal &&" ;;
    esac
}

rodar() {  # SETUP PROGRAM IDLE
    local montagens
    montagens=$(lancador "$1")
    if [[ -z $montagens ]]; then
        DISPLAY=$tela QT_QPA_PLATFORM=xcb python3 "$raiz/bench/mapeamento.py" "$espera" "$3" "$2"
    else
        DISPLAY=$tela QT_QPA_PLATFORM=xcb python3 "$raiz/bench/mapeamento.py" "$espera" "$3" \
            unshare -m --propagation private sh -c "$montagens exec \"\$0\"" "$2"
    fi
}

configuracoes=(bare)
if [[ $(id -u) -eq 0 ]]; then
    preparar_alsa
    preparar_journal
    configuracoes+=(alsa journal)
else
    echo "janela.sh: not root, so only the bare set-up is measured" >&2
fi

[[ -e /tmp/.X${tela#:}-lock ]] && falhar "display $tela is already in use; set VELTRIM_TELA"
Xvfb "$tela" -screen 0 1280x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    xdpyinfo -display "$tela" >/dev/null 2>&1 && break
    kill -0 "$xvfb" 2>/dev/null || falhar "Xvfb did not start" "$tmp/xvfb.log"
    sleep 0.1
done

# Every (set-up, program) pair LAUNCHES times, in a random order, one launch at a time.
for c in "${configuracoes[@]}"; do
    for p in veltrim veltrim-janela-minima; do
        for _ in $(seq "$vezes"); do echo "$c $p"; done
    done
done | shuf >"$tmp/ordem"
while read -r c p; do
    echo "$c $p $(rodar "$c" "$bin/$p" 0)" >>"$tmp/lancamentos" || falhar "$p failed in the $c set-up"
done <"$tmp/ordem"

# The idle spell: one launch of each, one after the other, on the bare system.
for p in veltrim veltrim-janela-minima; do
    echo "bare $p $(rodar bare "$bin/$p" "$ocioso")" >>"$tmp/ocioso"
done

python3 - "$tmp/lancamentos" "$tmp/ocioso" "$ocioso" <<'PY'
import statistics, sys
def campos(linha):
    c, p, *resto = linha.split()
    return c, p, {k: float(v) for k, v in (x.split("=") for x in resto)}
lanc = [campos(l) for l in open(sys.argv[1])]
def serie(c, p, k):
    return sorted(v[k] for cc, pp, v in lanc if cc == c and pp == p)
def resumo(xs):
    return f"median {statistics.median(xs):9.1f}  (min {xs[0]:.1f}, max {xs[-1]:.1f}, n={len(xs)})"
print(f"{'figure':<52} value")
for c in dict.fromkeys(cc for cc, _, _ in lanc):
    for k, nome, escala in (("hwm_kib", "peak RSS, MiB", 1 / 1024), ("map_ms", "exec to window mapped, ms", 1)):
        v = [x * escala for x in serie(c, "veltrim", k)]
        m = [x * escala for x in serie(c, "veltrim-janela-minima", k)]
        print(f"{c + ': veltrim ' + nome:<52} {resumo(v)}")
        print(f"{c + ': veltrim-janela-minima ' + nome:<52} {resumo(m)}")
        print(f"{c + ': ' + nome.split(',')[0] + ', veltrim / minimal (medians)':<52} {statistics.median(v) / statistics.median(m):9.2f}x")
segundos = float(sys.argv[3])
for l in open(sys.argv[2]):
    c, p, v = campos(l)
    print(f"{p + f' idle over {segundos:.0f} s, percent of one core':<52} {100 * v['cpu_ms'] / 1000 / segundos:9.4f} %")
    print(f"{p + ' idle context switches per second':<52} {v['switches'] / segundos:9.2f}")
PY
