// SPDX-License-Identifier: GPL-3.0-or-later
// The report of `smartctl -a`.
#include "alvo.h"
#include "health/saida_do_smartctl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    using namespace veltrim;
    const auto relatorio = fuzz::como_texto(dados, tamanho);
    const auto status = status_da_saude(saude_do_relatorio(relatorio));
    fuzz::exigir(
        status == "OK ✅" || status == "⚠️ Com falhas!" || status == "❓ Status inconclusivo",
        "um dos três veredictos");
    const auto modelo = modelo_do_relatorio(relatorio);
    fuzz::exigir(modelo.find('\n') == std::string::npos, "o modelo é de uma linha");
    fuzz::exigir(aparado(modelo) == modelo, "o modelo vem sem espaços nas pontas");
    return 0;
}
