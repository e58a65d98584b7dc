# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step instalador: build-windows/veltrim-setup.exe, the NSIS installer of windows/instalador.nsi,
# with the programs of build-windows/ (stripped of their debugging data, which is no use on a
# Windows PC), smartctl.exe and the logo.

PACOTES_WINDOWS+=(nsis binutils-mingw-w64-x86-64)

passo_instalador() {
    local build produtos versao receita
    build=$(pasta_build_windows)
    produtos=$build/instalador
    versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    # Made again only when a file that goes into it, the script or the version changed.
    receita=$({ hash_de "$build"/{veltrim.exe,veltrim-relatorio.exe,veltrim-audio.exe,veltrim-leitor.exe,smartctl.exe,logo.ico,logo.png} \
        "$raiz/windows/instalador.nsi" "$raiz/scripts/windows.d/instalador.sh"; echo "$versao"; } | sha256sum)
    if [[ -f $build/veltrim-setup.exe && -f $produtos/receita && $(<"$produtos/receita") == "$receita" ]]; then
        echo "Instalador em dia: $build/veltrim-setup.exe"
        return 0
    fi
    rm -rf "$produtos"
    mkdir -p "$produtos"
    cp "$build"/{veltrim.exe,veltrim-relatorio.exe,veltrim-audio.exe,veltrim-leitor.exe,smartctl.exe,logo.ico,logo.png} "$produtos/"
    x86_64-w64-mingw32-strip "$produtos/veltrim.exe" "$produtos/veltrim-relatorio.exe" "$produtos/veltrim-audio.exe" "$produtos/veltrim-leitor.exe"
    em_silencio "$build/instalador.log" makensis -V2 -INPUTCHARSET UTF8 -DVERSAO="$versao" \
        -DPRODUTOS="$produtos" -DSAIDA="$build/veltrim-setup.exe" "$raiz/windows/instalador.nsi"
    printf '%s\n' "$receita" >"$produtos/receita"
    echo "Instalador: $build/veltrim-setup.exe ($(($(stat -c %s "$build/veltrim-setup.exe") / 1024)) KiB)"
}
