# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Step pacotes: installs the Debian packages that the Windows steps asked for.

PACOTES_WINDOWS+=(cmake ninja-build)

passo_pacotes() {
    instalar_pacotes "${PACOTES_WINDOWS[@]}"
}
