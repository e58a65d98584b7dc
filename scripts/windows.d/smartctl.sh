# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step smartctl: the SMART tool for Windows, cross-built from Debian's smartmontools source
# package into the cache (smartmontools builds for mingw-w64 as it is) and put into the build
# folder as the program's resource smartctl.exe. It is built again only when this file changes.

PACOTES_WINDOWS+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  dpkg-dev make xz-utils debian-archive-keyring)

pasta_smartctl() {
    printf '%s\n' "$(pasta_cache)/smartctl-$(hash_de "$raiz/scripts/windows.d/smartctl.sh" | cut -c1-16)"
}

construir_smartctl() {  # PREFIXO
    local prefixo=$1 trabalho
    trabalho=$(pasta_cache)/smartctl-trabalho
    rm -rf "$trabalho"
    mkdir -p "$trabalho/build"
    baixar_fonte_debian smartmontools "$(pasta_cache)/fontes/smartmontools/arvore"
    # Linked statically and stripped: one .exe with no DLL beside it.
    (
        cd "$trabalho/build" || exit 1
        em_silencio "$trabalho/configurar.log" "$(pasta_cache)/fontes/smartmontools/arvore/configure" \
            --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE 2>/dev/null)" --host=x86_64-w64-mingw32 \
            CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
            CXXFLAGS=-O2 LDFLAGS="-static -s"
        em_silencio "$trabalho/compilar.log" make -j "$(tarefas_paralelas)" smartctl.exe
    )
    rm -rf "$prefixo"
    mkdir -p "$prefixo"
    cp "$trabalho/build/smartctl.exe" "$prefixo/"
    rm -rf "$trabalho"
    # Builds of earlier recipes are no longer used.
    find "$(pasta_cache)" -maxdepth 1 -name 'smartctl-*' ! -path "$prefixo" -exec rm -rf {} +
}

passo_smartctl() {
    local prefixo
    prefixo=$(pasta_smartctl)
    if [[ -f $prefixo/smartctl.exe ]]; then
        echo "smartctl.exe em cache: $prefixo"
    else
        construir_smartctl "$prefixo"
        echo "smartctl.exe construído: $prefixo"
    fi
    mkdir -p "$(pasta_build_windows)"
    cp "$prefixo/smartctl.exe" "$(pasta_build_windows)/smartctl.exe"
}
