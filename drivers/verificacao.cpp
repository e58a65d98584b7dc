// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/verificacao.h"

#include "platform/texto.h"

namespace veltrim {

LinhaDaTabela linha_de_erro_dos_drivers(const Failure& falha) {
    return {"Erro ao consultar drivers: " + falha.descricao, "", "", ""};
}

std::vector<LinhaDaTabela> linhas_finais(const std::vector<DriverEntry>& lista_final,
                                         const BuscaDeAtualizacoes& busca) {
    std::vector<std::string> updates_disponiveis;
    for (const auto& t : busca.titulos) updates_disponiveis.push_back(minusculas(t));
    auto atualizacoes = encontrar_atualizacoes(lista_final, updates_disponiveis);
    if (!busca.falha) return linhas_de_exibicao(std::move(atualizacoes));
    std::vector<LinhaDaTabela> linhas{
        {"Erro ao consultar atualizações: " + *busca.falha, "", "", ""}};
    if (!atualizacoes.empty()) {
        for (auto& l : linhas_de_exibicao(std::move(atualizacoes))) linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<LinhaDaTabela> verificar_drivers_de_uma_vez(const FontesDosDrivers& fontes) {
    auto drivers = fontes.drivers();
    if (!drivers) return {linha_de_erro_dos_drivers(drivers.falha())};
    return linhas_finais(construir_lista_final(drivers.valor()), fontes.atualizacoes());
}

}  // namespace veltrim
