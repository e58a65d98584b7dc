# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step compilar: the core, the window, the report program and the core tests for Windows, in
# build-windows/.

# Header-only libraries whose Debian copy serves the cross target too, and googletest's sources.
PACOTES_WINDOWS+=(nlohmann-json3-dev googletest)

pasta_build_windows() {
    printf '%s\n' "$raiz/build-windows"
}

passo_compilar() {
    local build
    build=$(pasta_build_windows)
    cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIM_GUI=ON -DVELTRIM_QT="$(pasta_qt)" \
        -DVELTRIM_PORTAUDIO="$(pasta_portaudio)" -DVELTRIM_WERROR="${VELTRIM_WERROR:-OFF}" \
        >/dev/null
    cmake --build "$build" -j "$(tarefas_paralelas)"
}
