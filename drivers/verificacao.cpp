// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/verificacao.h"

#include "platform/texto.h"

namespace veltrim {

namespace {

// Titles that name no listed driver (firmware, a device named otherwise) are still pending
// updates: each is a row of its own, as the search gave it.
std::vector<LinhaDaTabela> linhas_dos_titulos(const std::vector<std::string>& titulos) {
    std::vector<LinhaDaTabela> linhas;
    for (const auto& t : titulos) linhas.push_back({t, "", "", "🔄 Atualização disponível"});
    return linhas;
}

}  // namespace

LinhaDaTabela linha_de_erro_dos_drivers(const Failure& falha) {
    return {"Erro ao consultar drivers: " + falha.descricao, "", "", ""};
}

std::vector<LinhaDaTabela> linhas_finais(const std::vector<DriverEntry>& lista_final,
                                         const BuscaDeAtualizacoes& busca) {
    std::vector<std::string> updates_disponiveis;
    for (const auto& t : busca.titulos) updates_disponiveis.push_back(minusculas(t));
    auto atualizacoes = encontrar_atualizacoes(lista_final, updates_disponiveis);
    std::vector<LinhaDaTabela> resultado;
    if (!atualizacoes.empty()) {
        resultado = linhas_de_exibicao(std::move(atualizacoes));
    } else if (!busca.titulos.empty()) {
        resultado = linhas_dos_titulos(busca.titulos);
    }
    if (!busca.falha) return resultado.empty() ? std::vector{LINHA_TUDO_ATUALIZADO} : resultado;
    std::vector<LinhaDaTabela> linhas{
        {"Erro ao consultar atualizações: " + *busca.falha, "", "", ""}};
    for (auto& l : resultado) linhas.push_back(std::move(l));
    return linhas;
}

std::vector<LinhaDaTabela> verificar_drivers_de_uma_vez(const FontesDosDrivers& fontes) {
    auto drivers = fontes.drivers();
    if (!drivers) return {linha_de_erro_dos_drivers(drivers.falha())};
    return linhas_finais(construir_lista_final(drivers.valor()), fontes.atualizacoes());
}

}  // namespace veltrim
