# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step portaudio: PortAudio cross-built from Debian's source package into the cache, with the
# Windows host interfaces MME, DirectSound, WASAPI and WDM-KS. It is built again only when its
# recipe (this file, the patch, the toolchain) changes.

PACOTES_WINDOWS+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix dpkg-dev patch xz-utils
                  debian-archive-keyring)

# Prints the prefix that holds include/ and lib/libportaudio.a.
pasta_portaudio() {
    printf '%s\n' "$(pasta_cache)/portaudio"
}

receita_portaudio() {
    hash_de "$raiz/scripts/windows.d/portaudio.sh" "$raiz/scripts/windows.d/portaudio-wasapi-mingw.patch" \
        "$raiz/cmake/mingw-w64.cmake"
}

passo_portaudio() {
    local prefixo receita
    prefixo=$(pasta_portaudio)
    receita=$(receita_portaudio)
    if [[ -f $prefixo/receita && $(<"$prefixo/receita") == "$receita" ]]; then
        echo "PortAudio em cache: $prefixo"
        return 0
    fi

    # The work folder stays in the cache after a failure, for its logs; the next build clears it.
    local trabalho
    trabalho=$(pasta_cache)/portaudio-trabalho
    rm -rf "$trabalho"
    mkdir -p "$trabalho"
    baixar_fonte_debian portaudio19 "$trabalho/fonte"
    patch -s -d "$trabalho/fonte" -p1 <"$raiz/scripts/windows.d/portaudio-wasapi-mingw.patch"
    # The DirectX headers are mingw-w64's own; DirectSound's C calls need the COM macros.
    em_silencio "$trabalho/configurar.log" cmake -S "$trabalho/fonte" -B "$trabalho/build" -G Ninja \
        -Wno-dev -Wno-deprecated -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-DCOBJMACROS -DPA_USE_WMME=ON -DPA_USE_DS=ON \
        -DDXSDK_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DPA_USE_WASAPI=ON -DPA_USE_WDMKS=ON
    em_silencio "$trabalho/compilar.log" \
        cmake --build "$trabalho/build" --target portaudio_static -j "$(tarefas_paralelas)"

    rm -rf "$prefixo"
    mkdir -p "$prefixo/include" "$prefixo/lib"
    cp "$trabalho/fonte"/include/{portaudio.h,pa_win_*.h} "$prefixo/include/"
    cp "$trabalho/build/libportaudio_static.a" "$prefixo/lib/libportaudio.a"
    printf '%s\n' "$receita" >"$prefixo/receita"
    rm -rf "$trabalho"
    echo "PortAudio construído: $prefixo"
}
