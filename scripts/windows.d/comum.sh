# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Functions shared by scripts/windows and its steps (scripts/windows.d/<step>.sh). Sourced, not run.

raiz=${raiz:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
espelho_debian=${VELTRIM_ESPELHO_DEBIAN:-http://deb.debian.org/debian}

# Prints the folder where Windows build products that live outside the repository are kept.
pasta_cache() {
    local pasta=${XDG_CACHE_HOME:-$HOME/.cache}/veltrim/windows
    mkdir -p "$pasta"
    printf '%s\n' "$pasta"
}

como_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages given that are not installed yet.
instalar_pacotes() {  # PACOTE...
    local faltando=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltando+=("$p")
    done
    [[ ${#faltando[@]} -eq 0 ]] && return 0
    echo "Instalando: ${faltando[*]}"
    # Another installation may hold dpkg's lock for a while: wait for it rather than fail.
    como_root apt-get -o DPkg::Lock::Timeout=600 update -q
    como_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
        --no-install-recommends "${faltando[@]}"
}

# Prints one hash of the contents of the files given, for stamps that say which recipe built a product.
hash_de() {  # ARQUIVO...
    cat "$@" | sha256sum | cut -d' ' -f1
}

# apt-get with a configuration of its own that knows only bookworm's source packages; the system's
# sources and lists stay untouched. The downloads are checked against the archive's signed index, so
# running them as root rather than the sandbox user (which cannot enter a private cache) is safe.
apt_privado() {  # ARGS...
    local apt
    apt=$(pasta_cache)/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s bookworm main\n' \
        "$espelho_debian" >"$apt/sources.list"
    local opcoes=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    [[ $(id -u) -eq 0 ]] && opcoes+=(-o APT::Sandbox::User=root)
    # Steps run at the same time share the private lists: one apt at a time.
    flock "$apt/trava" apt-get "${opcoes[@]}" "$@"
}

# Leaves the unpacked source tree of a Debian source package, with Debian's patches applied, in
# DESTINO. What was fetched before is reused: an unpacked DESTINO is left as it is, and downloaded
# files are unpacked again without the network.
baixar_fonte_debian() {  # PACOTE DESTINO
    local pacote=$1 destino=$2
    [[ -f $destino/.fonte-debian ]] && return 0
    local baixados
    baixados=$(pasta_cache)/fontes/$pacote
    mkdir -p "$baixados"
    # The mark comes after a whole download; apt checks and keeps the files of an interrupted one.
    if [[ ! -f $baixados/.baixado ]]; then
        apt_privado update -q >/dev/null
        (cd "$baixados" && apt_privado source -q --download-only --only-source "$pacote" >/dev/null)
        touch "$baixados/.baixado"
    fi
    local dsc temporaria
    dsc=$(compgen -G "$baixados/*.dsc" | sort -V | tail -n1)
    mkdir -p "$(dirname "$destino")"
    # Unpacked beside DESTINO, so the tree moves into place without a copy.
    temporaria=$(mktemp -d "$(dirname "$destino")/.fonte-XXXXXX")
    # The maintainers' keyring is not installed, so dpkg-source warns that it cannot check the
    # signature; the checksums it does check. Its output is shown only when it fails.
    local saida
    if ! saida=$(dpkg-source -x "$dsc" "$temporaria/arvore" 2>&1); then
        printf '%s\n' "$saida" >&2
        rm -rf "$temporaria"
        return 1
    fi
    rm -rf "$destino"
    mv "$temporaria/arvore" "$destino"
    rm -rf "$temporaria"
    basename "$dsc" >"$destino/.fonte-debian"
}

# Copies its input into LOG and, for Ninja's status lines ("[N/M] ..."), prints how many steps of
# the total are done each time another 5 % is reached: a long build is not silent for minutes.
registrar_com_progresso() {  # LOG
    awk -v registro="$1" '
        { print > registro; fflush(registro) }
        /^\[[0-9]+\/[0-9]+\] / {
            split(substr($1, 2, length($1) - 2), passos, "/")
            if (passos[2] > 0 && passos[1] * 100 >= proximo * passos[2]) {
                printf "  %d de %d passos\n", passos[1], passos[2]
                fflush()
                proximo = int(passos[1] * 100 / passos[2] / 5) * 5 + 5
            }
        }'
}

# Runs a command with its output kept in a log file, shown only when the command fails; a Ninja
# build shows its progress meanwhile.
em_silencio() {  # LOG COMANDO...
    local log=$1
    shift
    local status
    # The command's own status, whatever the shell's pipefail and errexit say.
    { "$@" 2>&1 | registrar_com_progresso "$log"; status=${PIPESTATUS[0]}; } || true
    if [[ $status -ne 0 ]]; then
        tail -n 60 "$log" >&2
        echo "falhou: $* (registro completo em $log)" >&2
        return 1
    fi
}

# How many compilations run at once: VELTRIM_JOBS when set, else one per processor.
tarefas_paralelas() {
    printf '%s\n' "${VELTRIM_JOBS:-$(nproc)}"
}
