// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/relatorio_json.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace veltrim {
namespace {

// Keys stay in the order written: version and time first, then the cards.
using json = nlohmann::ordered_json;

json cabecalho(std::string_view versao, std::chrono::system_clock::time_point momento) {
    return {{"versao", versao}, {"momento", momento_iso8601(momento)}};
}

// Texts come from devices and other programs; a stray invalid byte is replaced rather than
// costing the whole report.
std::string serializar(const json& objeto) {
    return objeto.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace

std::string momento_iso8601(std::chrono::system_clock::time_point momento) {
    using namespace std::chrono;
    const auto segundos = floor<seconds>(momento);
    const auto dia = floor<days>(segundos);
    const year_month_day data{dia};
    const hh_mm_ss hora{segundos - dia};
    char texto[32];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(data.year()),
                  unsigned(data.month()), unsigned(data.day()), long(hora.hours().count()),
                  long(hora.minutes().count()), long(hora.seconds().count()));
    return texto;
}

std::string cartoes_em_json(std::string_view versao, std::chrono::system_clock::time_point momento,
                            const std::vector<CartaoPreenchido>& cartoes) {
    json objeto = cabecalho(versao, momento);
    auto& lista = objeto["cartoes"] = json::array();
    for (const auto& c : cartoes)
        lista.push_back(
            {{"titulo", c.titulo}, {"texto", c.texto}, {"estado", nome_do_estado(c.estado)}});
    return serializar(objeto);
}

std::string drivers_em_json(std::string_view versao, std::chrono::system_clock::time_point momento,
                            const std::vector<LinhaDaTabela>& linhas) {
    json objeto = cabecalho(versao, momento);
    objeto["drivers"] = linhas;
    return serializar(objeto);
}

}  // namespace veltrim
