// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/atualizacoes_linux.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltrim {

namespace linux_os {

namespace {

using nlohmann::json;

// fwupdmgr's exit status for a command that ran and found nothing to do.
constexpr int NADA_A_FAZER = 2;

const std::string INVALIDA = "resposta inválida do fwupd: ";

// A value of the wrong shape in fwupd's answer, found after the titles gathered before it.
struct RespostaInvalida {
    std::string motivo;
};

BuscaDeAtualizacoes falha(std::string descricao) { return {{}, std::move(descricao)}; }

std::string texto_do_campo(const json& objeto, const char* chave) {
    const auto campo = objeto.find(chave);
    if (campo == objeto.end() || !campo->is_string()) return {};
    return campo->get<std::string>();
}

// fwupdmgr's client prefixes this when the daemon is not there to ask (not running, no system
// bus); fwupd gives no code of its own for it.
constexpr std::string_view SEM_SERVICO = "Failed to connect to daemon";

// A Portuguese sentence for fwupd's own English message, which follows it in parentheses.
std::string explicar_mensagem_do_fwupd(const std::string& mensagem) {
    const std::string_view frase =
        mensagem.starts_with(SEM_SERVICO)
            ? "o serviço do fwupd não está rodando; inicie-o com \"systemctl start fwupd\" ou "
              "reinicie o computador e tente de novo"
            : "o fwupd não conseguiu buscar as atualizações; tente de novo mais tarde";
    return std::string(frase) + " (" + mensagem + ")";
}

// The message of fwupd's error object, {"Error": {"Domain", "Code", "Message"}}.
std::optional<std::string> mensagem_de_erro(const json& resposta) {
    if (!resposta.is_object()) return std::nullopt;
    const auto erro = resposta.find("Error");
    if (erro == resposta.end() || !erro->is_object()) return std::nullopt;
    auto mensagem = texto_do_campo(*erro, "Message");
    if (mensagem.empty()) return std::nullopt;
    return mensagem;
}

// The array under `chave`; a missing or null one is empty, as fwupd leaves out empty lists.
const json& lista(const json& objeto, const char* chave, const std::string& de_quem) {
    static const json VAZIA = json::array();
    const auto valor = objeto.find(chave);
    if (valor == objeto.end() || valor->is_null()) return VAZIA;
    if (!valor->is_array())
        throw RespostaInvalida{"\"" + std::string(chave) + "\"" + de_quem + " não é uma lista"};
    return *valor;
}

// Positions counted from 1, as a person reads them.
void acrescentar_titulos_do_dispositivo(const json& dispositivo, std::size_t posicao,
                                        std::vector<std::string>& titulos) {
    const auto do_dispositivo = " do dispositivo " + std::to_string(posicao);
    if (!dispositivo.is_object()) {
        throw RespostaInvalida{"o dispositivo " + std::to_string(posicao) + " não é um objeto"};
    }
    const auto prefixo =
        texto_do_campo(dispositivo, "Vendor") + " - " + texto_do_campo(dispositivo, "Name") + " - ";
    const auto& versoes = lista(dispositivo, "Releases", do_dispositivo);
    for (std::size_t i = 0; i < versoes.size(); ++i) {
        if (!versoes[i].is_object()) {
            throw RespostaInvalida{"a versão " + std::to_string(i + 1) + do_dispositivo +
                                   " não é um objeto"};
        }
        titulos.push_back(prefixo + texto_do_campo(versoes[i], "Version"));
    }
}

}  // namespace

BuscaDeAtualizacoes titulos_do_fwupd(const ProcessoConcluido& p) {
    // With --json fwupd prints an empty device list and exits 0 when there is nothing to offer;
    // the status 2 of its other modes means the same, whatever it printed with it.
    if (p.sinal == 0 && p.status == NADA_A_FAZER) return {};
    const auto resposta = json::parse(p.saida, nullptr, false);
    if (auto mensagem = mensagem_de_erro(resposta))
        return falha(explicar_mensagem_do_fwupd(*mensagem));
    if (!terminou_bem(p)) return falha("fwupdmgr " + descrever_termino(p));
    if (resposta.is_discarded()) return falha(INVALIDA + "JSON malformado");
    if (!resposta.is_object()) return falha(INVALIDA + "o JSON não é um objeto");

    BuscaDeAtualizacoes busca;
    try {
        const auto& dispositivos = lista(resposta, "Devices", "");
        for (std::size_t i = 0; i < dispositivos.size(); ++i) {
            acrescentar_titulos_do_dispositivo(dispositivos[i], i + 1, busca.titulos);
        }
    } catch (const RespostaInvalida& e) {
        busca.falha = INVALIDA + e.motivo;
    }
    return busca;
}

BuscaDeAtualizacoes buscar_no_fwupd(const std::string& fwupdmgr, std::chrono::seconds prazo) {
    const auto processo = executar_processo(fwupdmgr, {"get-updates", "--json"},
                                            {.sem_janela = false, .prazo = prazo});
    if (!processo) return falha(processo.falha().descricao);
    return titulos_do_fwupd(processo.valor());
}

}  // namespace linux_os

BuscaDeAtualizacoes buscar_atualizacoes_de_drivers() {
    return linux_os::buscar_no_fwupd("/usr/bin/fwupdmgr", linux_os::PRAZO_DO_FWUPD);
}

}  // namespace veltrim
