#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Veltrim Diagnóstico.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DVELTRIM_TESTS=OFF
cmake --build "$raiz/build"
exec "$raiz/build/bin/veltrim"
