// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/relatorio.h"

#include "app/cartoes.h"

namespace veltrim {

std::vector<CartaoPreenchido> diagnosticar(Metricas& metricas,
                                           const std::vector<RamSpeedEntry>& ram_speeds,
                                           const Dormir& dormir,
                                           std::chrono::milliseconds intervalo) {
    metricas.carga_do_processador();
    dormir(intervalo);
    auto uso = amostrar_uso(metricas, ram_speeds);
    std::vector<CartaoPreenchido> cartoes;
    for (const auto& c : CARTOES_DE_USO) {
        // A failed sample leaves the cards as empty as the window's would be.
        std::string texto;
        if (!uso) {
        } else if (c.rotulo == Rotulo::label_cpu) {
            texto = uso.valor().cpu;
        } else if (c.rotulo == Rotulo::label_ram) {
            texto = uso.valor().ram;
        } else {
            texto = uso.valor().disco;
        }
        cartoes.push_back({std::string(c.titulo), std::move(texto)});
    }
    for (const auto& c : CARTOES_DE_SAUDE) cartoes.push_back({std::string(c.titulo), ""});
    return cartoes;
}

std::string formatar_relatorio(const std::vector<CartaoPreenchido>& cartoes) {
    std::string saida;
    for (const auto& c : cartoes) {
        if (!saida.empty()) saida += '\n';
        saida += c.titulo + '\n' + c.texto;
        if (c.texto.empty() || c.texto.back() != '\n') saida += '\n';
    }
    return saida;
}

}  // namespace veltrim
