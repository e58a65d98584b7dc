# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step qt: a static Qt for 64-bit Windows, cross-built from Debian's qt6-base source package into
# the cache with Debian's own Qt host tools. Only what the window needs is built: Core, Gui and
# Widgets, the windows and offscreen platform plugins, the PNG and ICO image formats, the Fusion
# style. It is built again only when its recipe (this file, the toolchain) changes.

PACOTES_WINDOWS+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix dpkg-dev xz-utils
                  debian-archive-keyring qt6-base-dev qt6-base-dev-tools)

OPCOES_QT=(
    -static -release -optimize-size -nomake tests -nomake examples
    # Debian's host tools (moc, rcc, uic) serve the cross build.
    -qt-host-path /usr
    # Modules and features the program does not use.
    -no-opengl -no-feature-vulkan -no-dbus -no-icu -no-openssl -no-feature-network -no-feature-sql
    -no-feature-printsupport -no-feature-xml -no-feature-concurrent -no-feature-testlib
    -no-feature-androiddeployqt -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-libjpeg -no-gif -no-feature-style-windowsvista
    # Qt's own copies of the libraries, built for the target.
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
    # Debian's tarball leaves out src/3rdparty/wintab, which tablet events and Direct2D 1.1 need.
    # Direct2D itself stays: without it 6.4.2 also leaves out the DirectWrite font code that the
    # windows platform plugin links against.
    -no-feature-tabletevent -no-feature-direct2d1_1
)

receita_qt() {
    hash_de "$raiz/scripts/windows.d/qt.sh" "$raiz/cmake/mingw-w64.cmake" | cut -c1-16
}

# Prints the prefix of the static Qt for the current recipe (its lib/cmake/Qt6 is what CMake finds).
pasta_qt() {
    printf '%s\n' "$(pasta_cache)/qt-$(receita_qt)"
}

passo_qt() {
    local prefixo
    prefixo=$(pasta_qt)
    if [[ -f $prefixo/pronto ]]; then
        echo "Qt em cache: $prefixo"
        return 0
    fi

    # The work folder stays in the cache after a failure, for its logs; the next build clears it.
    local trabalho inicio
    trabalho=$(pasta_cache)/qt-trabalho
    inicio=$SECONDS
    rm -rf "$trabalho" "$prefixo"
    mkdir -p "$trabalho/build"
    baixar_fonte_debian qt6-base "$(pasta_cache)/fontes/qt6-base/arvore"
    (
        cd "$trabalho/build" || exit 1
        em_silencio "$trabalho/configurar.log" "$(pasta_cache)/fontes/qt6-base/arvore/configure" \
            -prefix "$prefixo" "${OPCOES_QT[@]}" -- -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    )
    em_silencio "$trabalho/compilar.log" cmake --build "$trabalho/build" -j "$(tarefas_paralelas)"
    em_silencio "$trabalho/instalar.log" cmake --install "$trabalho/build"
    touch "$prefixo/pronto"
    rm -rf "$trabalho"
    # Builds of earlier recipes are no longer used.
    find "$(pasta_cache)" -maxdepth 1 -name 'qt-*' ! -path "$prefixo" -exec rm -rf {} +
    echo "Qt construído em $((SECONDS - inicio)) s: $prefixo"
}
