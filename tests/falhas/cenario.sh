#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a private mount, network and process namespace (matriz.py starts it with unshare), fakes
# the program's surroundings as the case's plan says, then runs the command and exits with its
# status. The plan, CASE/plano, holds one operation a line, fields separated by tabs:
#   sysfs                       a sysfs of this network namespace over /sys
#   cobrir   ORIGEM ALVO        ORIGEM (a file or a folder) shows at ALVO, which need not exist
#   ocultar  CAMINHO            CAMINHO is gone
#   esvaziar PASTA              PASTA, when it exists, shows empty
#   rede     NOME ENDERECO      an active network link NOME with the IP address ENDERECO
#   rede_sumindo NOME ENDERECO  the same link, added and deleted again and again meanwhile
#   sem_capacidades LISTA       the command runs without these capabilities (setpriv's names)
# Whatever the command leaves running once it has ended is a failure: it is named on standard
# error and the status is 86.
# Nothing is written outside CASE: every change to an existing folder goes to a layer of this
# namespace (an overlay, or, for sysfs and proc, which cannot be one's lower layer, a tmpfs with
# the folder's entries bound back).
# Usage: cenario.sh CASE COMMAND [ARGUMENT...]
set -euo pipefail
caso=$1
shift
rascunho=$caso/rascunho
mkdir -p "$rascunho"
mount -t tmpfs tmpfs "$rascunho"
# This namespace's own processes, apart from the host's /proc that the plan may cover.
mkdir "$rascunho/proc"
mount -t proc proc "$rascunho/proc"
# What the plan starts itself, and what those start, is no leftover of the command.
proprios=()

abrir_espaco() {
    local pasta=$1 camada
    camada=$(mktemp -d "$rascunho/camada.XXXXXX")
    mkdir "$camada/sobre" "$camada/trabalho" "$camada/original"
    local opcoes="lowerdir=$pasta,upperdir=$camada/sobre,workdir=$camada/trabalho"
    if mount -t overlay overlay -o "$opcoes" "$pasta" 2>/dev/null; then
        return
    fi
    mount --bind "$pasta" "$camada/original"
    mount -t tmpfs tmpfs "$pasta"
    local entrada nome
    for entrada in "$camada/original"/* "$camada/original"/.[!.]*; do
        [[ -e $entrada || -L $entrada ]] || continue
        nome=${entrada##*/}
        if [[ -L $entrada ]]; then
            cp -P "$entrada" "$pasta/$nome"
        else
            if [[ -d $entrada ]]; then mkdir "$pasta/$nome"; else touch "$pasta/$nome"; fi
            mount --bind "$entrada" "$pasta/$nome"
        fi
    done
}

# The deepest folder above CAMINHO that exists.
existente_acima() {
    local acima=${1%/*}
    while [[ ! -d $acima ]]; do acima=${acima%/*}; done
    echo "${acima:-/}"
}

cobrir() {
    local origem=$1 alvo=$2
    if [[ ! -e $alvo ]]; then
        abrir_espaco "$(existente_acima "$alvo")"
        mkdir -p "${alvo%/*}"
        if [[ -d $origem ]]; then mkdir "$alvo"; else touch "$alvo"; fi
    fi
    mount --bind "$origem" "$alvo"
}

ocultar() {
    local alvo=$1
    [[ -e $alvo || -L $alvo ]] || return 0
    abrir_espaco "${alvo%/*}"
    umount "$alvo" 2>/dev/null || true
    rm -rf "$alvo"
}

ligar() {
    ip link add "$1" type veth peer name "$1p"
    ip addr add "$2" dev "$1"
    ip link set "$1" up
}

prefixo=()
while IFS=$'\t' read -r operacao a b; do
    case $operacao in
        sysfs) mount -t sysfs sysfs /sys ;;
        cobrir) cobrir "$a" "$b" ;;
        ocultar) ocultar "$a" ;;
        esvaziar) if [[ -d $a ]]; then mount -t tmpfs tmpfs "$a"; fi ;;
        rede) ligar "$a" "$b" ;;
        rede_sumindo)
            while :; do
                ligar "$a" "$b" 2>/dev/null || true
                ip link del "$a" 2>/dev/null || true
            done &
            proprios+=("$!")
            ;;
        sem_capacidades)
            sem=-${a//,/,-}
            prefixo=(setpriv "--inh-caps=$sem" "--bounding-set=$sem" --)
            ;;
        *) echo "operação desconhecida no plano: $operacao" >&2; exit 2 ;;
    esac
done <"$caso/plano"

# The processes of the namespace still running, other than this shell and the plan's own, into
# the array `sobras`. Builtins only: a subshell would count itself.
deixados() {
    sobras=()
    local entrada pid chave valor estado ppid nome
    for entrada in "$rascunho"/proc/[0-9]*; do
        pid=${entrada##*/}
        [[ $pid == "$$" ]] && continue
        estado='' ppid='' nome=''
        { while read -r chave valor _; do
            case $chave in
                Name:) nome=$valor ;;
                State:) estado=$valor ;;
                PPid:) ppid=$valor ;;
            esac
        done <"$entrada/status"; } 2>/dev/null || continue
        [[ -z $estado || $estado == Z ]] && continue
        [[ " ${proprios[*]} " == *" $pid "* || " ${proprios[*]} " == *" $ppid "* ]] && continue
        sobras+=("$pid:$nome")
    done
}

# This shell is the namespace's first process: when it ends, whatever is left running ends with
# it; what the command left is looked at first, given a moment to go.
status=0
"${prefixo[@]}" "$@" || status=$?
for _ in $(seq 20); do
    deixados
    [[ ${#sobras[@]} -eq 0 ]] && break
    sleep 0.05
done
if [[ ${#sobras[@]} -gt 0 ]]; then
    echo "cenario.sh: o comando deixou rodando: ${sobras[*]}" >&2
    status=86
fi
exit "$status"
