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
source "$raiz/bench/comum.sh"
vezes=$(argumento_inteiro "${1:-10}" LAUNCHES)
espera=${VELTRIM_ESPERA:-10}
ocioso=${VELTRIM_OCIOSO:-60}
tela=:${VELTRIM_TELA:-96}
multiarch=$(gcc -print-multiarch)

criar_pasta_temporaria
compilar_release veltrim veltrim-audio veltrim-leitor veltrim-janela-minima
preparo=${VELTRIM_PREPARO:-$build/bench-preparo}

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

# The command that runs a program in a set-up.
lancador() {  # SETUP
    local a=$preparo/alsa/raiz
    case $1 in
        bare) echo "" ;;
        alsa) echo "mount -t overlay overlay -o lowerdir=$a/usr/share/alsa:/usr/share/alsa /usr/share/alsa &&
                    mount -t overlay overlay -o lowerdir=$a/etc:/etc /etc &&
                    mount -t overlay overlay -o lowerdir=$a/usr/lib/$multiarch:/usr/lib/$multiarch /usr/lib/$multiarch &&" ;;
        journal) echo "mount --bind $preparo/journal-1000000/journal /var/log/journal &&" ;;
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
    preparar_journal 1000000
    configuracoes+=(alsa journal)
else
    echo "janela.sh: not root, so only the bare set-up is measured" >&2
fi

iniciar_tela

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

# Prints "median lowest highest count", in full, of one figure of one program's launches in one
# set-up, each launch's value times SCALE.
serie() {  # SETUP PROGRAMA CHAVE ESCALA
    awk -v c="$1" -v p="$2" -v k="$3=" -v e="$4" '$1 == c && $2 == p {
        for (i = 3; i <= NF; i++) if (index($i, k) == 1) printf "%.17g\n", substr($i, length(k) + 1) * e
    }' "$tmp/lancamentos" | resumo
}

# The set-ups in the order of their first launch, each figure of the window, then of the minimal one.
for c in $(awk '!visto[$1]++ { print $1 }' "$tmp/lancamentos"); do
    for k in hwm_kib map_ms; do
        if [[ $k == hwm_kib ]]; then escala=0.0009765625; else escala=1; fi
        for p in veltrim veltrim-janela-minima; do
            r=$(serie "$c" "$p" "$k" "$escala")
            echo "$c $k $p $r"
        done
    done
done >"$tmp/resumos"

awk -v segundos="$ocioso" -v OCIOSO="$tmp/ocioso" '
    BEGIN {
        nome["hwm_kib"] = "peak RSS, MiB"; nome["map_ms"] = "exec to window mapped, ms"
        printf "%-52s value\n", "figure"
    }
    {
        printf "%-52s median %9.1f  (min %.1f, max %.1f, n=%d)\n", $1 ": " $3 " " nome[$2], $4, $5, $6, $7
        if ($3 == "veltrim") { mediana = $4; next }
        split(nome[$2], partes, ",")
        printf "%-52s %9.2fx\n", $1 ": " partes[1] ", veltrim / minimal (medians)", mediana / $4
    }
    END {
        while ((getline linha < OCIOSO) > 0) {
            split(linha, campos, " ")
            for (i = 3; i in campos; i++) { split(campos[i], kv, "="); v[kv[1]] = kv[2] }
            printf "%-52s %9.4f %%\n", sprintf("%s idle over %.0f s, percent of one core", campos[2], segundos),
                100 * v["cpu_ms"] / 1000 / segundos
            printf "%-52s %9.2f\n", campos[2] " idle context switches per second", v["switches"] / segundos
        }
    }' "$tmp/resumos"
