#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the parsers' fuzz targets in build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds, a few at once, each
# from a corpus seeded with the test fixtures it reads. Prints the executions of every target and
# fails when any finds a crash, a leak, a hang or a sanitizer report; what it found is kept in
# build-fuzz/achados/.
# Usage: scripts/fuzz.sh [seconds]   (default 20)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
segundos=${1:-20}
build=$raiz/build-fuzz
f=$raiz/tests/fixtures
# Each target is a single process; more at once than this would crowd a shared machine.
paralelos=$(( $(nproc) < 6 ? $(nproc) : 6 ))

cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTRIM_FUZZ=ON -DVELTRIM_WERROR="${VELTRIM_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$paralelos"

# Where each target's corpus starts: the fixture files of the format it parses and, from fuzz/,
# the inputs that once crashed it, so every run replays them.
declare -A sementes=(
    [smartctl_scan_fuzz]="$f/smartctl/scan_*.txt"
    [smartctl_relatorio_fuzz]="$f/smartctl/ata_*.txt $f/smartctl/nvme.txt $f/smartctl/virtio_sem_tipo.txt"
    [sinais_do_disco_fuzz]="$f/smartctl/ata_*.txt $f/smartctl/ssd_*.txt $f/smartctl/nvme*.txt $f/smartctl/sas_saudavel.txt"
    [proc_stat_fuzz]="$f/proc/stat.* $f/fuzz/stat_*"
    [meminfo_fuzz]="$f/proc/meminfo $f/fuzz/meminfo_*"
    [mountinfo_fuzz]="$f/raiz_discos/proc/self/mountinfo"
    [smbios_fuzz]="$f/smbios/*.bin"
    [edid_fuzz]="$f/edid/*.bin"
    [eventos_whea_fuzz]="$f/whea/*.xml"
    [dispositivos_de_audio_fuzz]="$f/audio/*.txt $f/fuzz/audio_*"
    [dispositivos_de_entrada_fuzz]="$f/raiz_entrada_notebook/proc/bus/input/devices $f/raiz_entrada_desktop/proc/bus/input/devices"
    [kmsg_fuzz]="$f/kmsg/*.kmsg"
    [fwupd_fuzz]="$f/fwupd/*.json"
    [classificacao_fuzz]="$f/pci.ids.teste $f/fwupd/atualizacoes.json $f/fuzz/classificacao_*"
    [automato_de_sufixos_fuzz]="$f/pci.ids.teste $f/fwupd/atualizacoes.json"
    [udev_memoria_fuzz]="$f/udev/*.txt"
)

# A corpus of its own per target under build-fuzz/, never the fixtures: libFuzzer writes into it.
semear() {  # TARGET
    local corpus=$build/corpus/$1 fixture nome
    mkdir -p "$corpus"
    for fixture in ${sementes[$1]}; do
        nome=${fixture#"$f"/}
        cp "$fixture" "$corpus/${nome//\//_}"
    done
    # Two readings in one input, so the load between them is fuzzed from the start.
    [[ $1 == proc_stat_fuzz ]] && cat "$f/proc/stat.antes" "$f/proc/stat.depois" >"$corpus/stat.antes_e_depois"
    return 0
}

rodar() {  # TARGET
    local alvo=$1
    mkdir -p "$build/achados/$alvo"
    "$build/fuzz/$alvo" "$build/corpus/$alvo" -max_total_time="$segundos" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/achados/$alvo/" >"$build/logs/$alvo.log" 2>&1
}

mkdir -p "$build/logs"
alvos=()
for programa in "$build"/fuzz/*_fuzz; do
    alvo=$(basename "$programa")
    [[ -n ${sementes[$alvo]:-} ]] || { echo "$alvo não tem sementes em scripts/fuzz.sh" >&2; exit 1; }
    alvos+=("$alvo")
done

echo "Cada alvo por $segundos s, $paralelos de cada vez"
declare -A processo_do_alvo=()
falhas=0
for alvo in "${alvos[@]}"; do
    semear "$alvo"
    while (( $(jobs -rp | wc -l) >= paralelos )); do wait -n || true; done
    rodar "$alvo" &
    processo_do_alvo[$alvo]=$!
done

for alvo in "${alvos[@]}"; do
    status=0
    wait "${processo_do_alvo[$alvo]}" || status=$?
    log=$build/logs/$alvo.log
    execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if (( status == 0 )); then
        printf '%-30s %12s execuções\n' "$alvo" "${execucoes:-?}"
    else
        printf '%-30s FALHOU (status %d), veja %s\n' "$alvo" "$status" "$log"
        grep -m 3 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|regra violada)' "$log" | sed 's/^/    /' || true
        falhas=$((falhas + 1))
    fi
done
(( falhas == 0 )) || { echo "$falhas alvo(s) acharam problemas; as entradas estão em $build/achados/" >&2; exit 1; }
