// SPDX-License-Identifier: GPL-3.0-or-later
// The MEMORY_DEVICE_<n>_* properties of the udev database's DMI device, one KEY=value a line, as
// `udevadm info` and the udev tool print them.
#include "alvo.h"
#include "platform/formatos/udev_memoria.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    auto texto = fuzz::como_texto(dados, tamanho);
    PropriedadesUdev propriedades;
    while (!texto.empty()) {
        const auto linha = texto.substr(0, texto.find('\n'));
        texto.remove_prefix(std::min(linha.size() + 1, texto.size()));
        const auto igual = linha.find('=');
        if (igual != std::string_view::npos)
            propriedades.emplace(linha.substr(0, igual), linha.substr(igual + 1));
    }
    memoria_das_propriedades_udev(propriedades);
    return 0;
}
