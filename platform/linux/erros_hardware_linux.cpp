// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/erros_hardware_linux.h"

#include <fcntl.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/arquivos.h"
#include "platform/formatos/registros_do_kernel.h"

namespace veltrim::linux_os {

namespace {

using Journal = std::unique_ptr<sd_journal, decltype(&sd_journal_close)>;

Journal abrir_journal(const std::vector<std::string>& arquivos) {
    sd_journal* j = nullptr;
    int r = 0;
    if (arquivos.empty()) {
        r = sd_journal_open(&j, SD_JOURNAL_SYSTEM);
    } else {
        std::vector<const char*> caminhos;
        for (const auto& a : arquivos) caminhos.push_back(a.c_str());
        caminhos.push_back(nullptr);
        r = sd_journal_open_files(&j, caminhos.data(), 0);
    }
    return Journal(r < 0 ? nullptr : j, &sd_journal_close);
}

bool adicionar(sd_journal* j, std::string_view match) {
    return sd_journal_add_match(j, match.data(), match.size()) >= 0;
}

// Onto the first entry, onto the one `cursor` names (the nearest after it, if it is gone), or
// with `depois` onto the entry after that one.
bool ir_para(sd_journal* j, const std::string& cursor, bool depois) {
    if (cursor.empty()) return sd_journal_next(j) > 0;
    if (sd_journal_seek_cursor(j, cursor.c_str()) < 0 || sd_journal_next(j) <= 0) return false;
    return !depois || sd_journal_test_cursor(j, cursor.c_str()) <= 0 || sd_journal_next(j) > 0;
}

// The journal with its kernel messages at every level (the journal's indexes answer the match).
// A field past the threshold comes cut.
Journal abrir_mensagens_do_kernel(const std::vector<std::string>& arquivos) {
    auto journal = abrir_journal(arquivos);
    if (journal && (sd_journal_set_data_threshold(journal.get(), LIMITE_DO_CAMPO_DO_JOURNAL) < 0 ||
                    !adicionar(journal.get(), "_TRANSPORT=kernel")))
        journal.reset();
    return journal;
}

std::optional<std::string> cursor_atual(sd_journal* j) {
    char* onde = nullptr;
    if (sd_journal_get_cursor(j, &onde) < 0) return std::nullopt;
    std::string cursor = onde;
    std::free(onde);
    return cursor;
}

std::string_view mensagem(sd_journal* j) {
    const void* dados = nullptr;
    std::size_t tamanho = 0;
    if (sd_journal_get_data(j, "MESSAGE", &dados, &tamanho) < 0) return {};
    std::string_view campo(static_cast<const char*>(dados), tamanho);
    campo.remove_prefix(std::string_view("MESSAGE=").size());
    return campo;
}

// Both kinds' readers over one pass of records.
class Leitores {
  public:
    // True once both kinds are found: nothing further can change the answer.
    bool ler(std::string_view texto) {
        if (!achados_.processador) achados_.processador = processador_.ler(texto);
        if (!achados_.memoria) achados_.memoria = memoria_.ler(texto);
        return achados_.processador && achados_.memoria;
    }
    // Whether records still to come can make a kind not found yet count.
    bool espera_mais() const {
        return (!achados_.processador && processador_.espera_mais()) ||
               (!achados_.memoria && memoria_.espera_mais());
    }
    // Whether the record whose text starts at `inicio` (one past the end: none) can matter.
    static bool interessa(const char* inicio, const char* fim) {
        return inicio < fim && LeitorDeRelatos::pode_comecar_uma_linha_lida(*inicio);
    }
    const Achados& achados() const { return achados_; }

  private:
    LeitorDeRelatos processador_{ErroDeHardware::processador};
    LeitorDeRelatos memoria_{ErroDeHardware::memoria};
    Achados achados_;
};

// Feeds the records of `bloco` (whole lines) to the readers, until both kinds are found. A
// record's text follows the first ';' of its line, and nearly every text starts with a byte no
// rule reads: the block is searched for ';' only, and just a ';' followed by such a byte is looked
// at, to see whether it is its line's first one (no line break since the ';' before it).
bool ler_bloco(std::string_view bloco, Leitores& leitores) {
    const char* const inicio = bloco.data();
    const char* const fim = bloco.data() + bloco.size();
    const char* depois_do_anterior = inicio;
    while (const auto* ponto = static_cast<const char*>(std::memchr(
               depois_do_anterior, ';', static_cast<std::size_t>(fim - depois_do_anterior)))) {
        const char* desde = depois_do_anterior;
        depois_do_anterior = ponto + 1;
        if (!Leitores::interessa(ponto + 1, fim)) continue;
        const auto* quebra_antes = static_cast<const char*>(
            ::memrchr(desde, '\n', static_cast<std::size_t>(ponto - desde)));
        if (!quebra_antes && desde != inicio) continue;
        const char* linha = quebra_antes ? quebra_antes + 1 : inicio;
        const auto* quebra = static_cast<const char*>(
            std::memchr(ponto, '\n', static_cast<std::size_t>(fim - ponto)));
        if (!quebra) quebra = fim;
        const auto registro =
            registro_kmsg(std::string_view(linha, static_cast<std::size_t>(quebra - linha)));
        if (registro && leitores.ler(registro->texto)) return true;
    }
    return false;
}

// Reads until the end: /dev/kmsg gives one record per read and says EAGAIN at the end of the
// buffer, and EPIPE when records were overwritten while reading (reading goes on with the next).
// A line cut by the end of a read waits for the next one.
Result<Achados> procurar_no_descritor(int fd, const std::string& caminho) {
    std::vector<char> bloco(128 * 1024);
    std::size_t guardados = 0;
    Leitores leitores;
    for (;;) {
        if (guardados == bloco.size()) bloco.resize(bloco.size() * 2);
        const ssize_t n = ::read(fd, bloco.data() + guardados, bloco.size() - guardados);
        if (n < 0 && (errno == EINTR || errno == EPIPE)) continue;
        if (n < 0 && errno != EAGAIN) return Failure{caminho + ": " + mensagem_do_sistema(errno)};
        const bool fim = n <= 0;
        guardados += fim ? 0 : static_cast<std::size_t>(n);
        const std::string_view lido(bloco.data(), guardados);
        const auto ultima_quebra = lido.rfind('\n');
        const std::size_t inteiras =
            fim ? guardados : (ultima_quebra == std::string_view::npos ? 0 : ultima_quebra + 1);
        if (ler_bloco(lido.substr(0, inteiras), leitores) || fim) return leitores.achados();
        std::memmove(bloco.data(), bloco.data() + inteiras, guardados - inteiras);
        guardados -= inteiras;
    }
}

Result<bool> resposta(const std::optional<std::string>& achado) { return achado.has_value(); }

// One part of a reading: from the entry `inicio` names (empty: the first) to the one before the
// entry `fim` names (empty: to the last), whose time `fim_usec` is compared first.
struct Parte {
    std::string inicio, fim;
    std::uint64_t fim_usec = 0;
};

bool chegou_ao_fim(sd_journal* j, const Parte& parte) {
    std::uint64_t usec = 0;
    return !parte.fim.empty() && sd_journal_get_realtime_usec(j, &usec) >= 0 &&
           usec == parte.fim_usec && sd_journal_test_cursor(j, parte.fim.c_str()) > 0;
}

// The parts start at the first kernel entry and at the entries nearest to equal steps of time
// up to the last one. A part reads on until it meets the next one's start, or to the end when the
// clock went back and it never does: every entry is read by a part, a few by two, which changes
// no answer. Nothing when there is no kernel entry.
std::optional<std::vector<Parte>> dividir(const std::vector<std::string>& arquivos,
                                          std::size_t partes) {
    auto journal = abrir_mensagens_do_kernel(arquivos);
    if (!journal) return std::nullopt;
    sd_journal* j = journal.get();
    std::uint64_t primeiro = 0, ultimo = 0;
    if (sd_journal_seek_head(j) < 0 || sd_journal_next(j) <= 0 ||
        sd_journal_get_realtime_usec(j, &primeiro) < 0)
        return std::nullopt;
    std::vector<Parte> divisao(1);
    if (sd_journal_seek_tail(j) < 0 || sd_journal_previous(j) <= 0 ||
        sd_journal_get_realtime_usec(j, &ultimo) < 0 || ultimo <= primeiro)
        return divisao;
    for (std::size_t k = 1; k < partes; ++k) {
        const auto alvo = primeiro + (ultimo - primeiro) / partes * k;
        std::uint64_t usec = 0;
        if (sd_journal_seek_realtime_usec(j, alvo) < 0 || sd_journal_next(j) <= 0 ||
            sd_journal_get_realtime_usec(j, &usec) < 0)
            continue;
        auto cursor = cursor_atual(j);
        if (!cursor || *cursor == divisao.back().inicio) continue;
        divisao.back().fim = *cursor;
        divisao.back().fim_usec = usec;
        divisao.push_back(Parte{*cursor, {}, 0});
    }
    return divisao;
}

// The journal maps its files as they are read and keeps the mappings until it is closed, so a
// long reading would hold a large part of them: it is closed and opened again every
// ENTRADAS_POR_ABERTURA entries, going on from the last one read. Past the part's end, the
// reading goes on only while a report open there can still count.
std::optional<Achados> ler_parte(const std::vector<std::string>& arquivos, const Parte& parte) {
    Leitores leitores;
    std::string cursor = parte.inicio;
    bool depois = false, alem_do_fim = false;
    for (;;) {
        auto journal = abrir_mensagens_do_kernel(arquivos);
        if (!journal || !ir_para(journal.get(), cursor, depois))
            return depois ? std::optional(leitores.achados()) : std::nullopt;
        sd_journal* j = journal.get();
        for (std::size_t n = 1;; ++n) {
            alem_do_fim = alem_do_fim || chegou_ao_fim(j, parte);
            if (alem_do_fim && !leitores.espera_mais()) return leitores.achados();
            if (leitores.ler(mensagem(j))) return leitores.achados();
            if (n == ENTRADAS_POR_ABERTURA) break;
            if (sd_journal_next(j) <= 0) return leitores.achados();
        }
        auto onde = cursor_atual(j);
        if (!onde) return leitores.achados();
        cursor = std::move(*onde);
        depois = true;
    }
}

}  // namespace

std::size_t partes_da_leitura() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

std::optional<Achados> erros_no_journal(const std::vector<std::string>& arquivos,
                                        std::size_t partes) {
    const auto divisao = dividir(arquivos, partes);
    if (!divisao) return std::nullopt;
    std::vector<std::optional<Achados>> lidos(divisao->size());
    {
        std::vector<std::jthread> leituras;
        for (std::size_t k = 1; k < divisao->size(); ++k) {
            auto ler = [&arquivos, &divisao, &lidos, k] {
                lidos[k] = ler_parte(arquivos, (*divisao)[k]);
            };
            try {
                leituras.emplace_back(ler);
            } catch (const std::system_error&) {
                ler();  // no thread to be had: this part is read here, after the others started
            }
        }
        lidos[0] = ler_parte(arquivos, divisao->front());
    }
    // A part that could not be read leaves the journal unread, not clean. The earliest part's
    // report is the one given.
    Achados achados;
    for (const auto& lido : lidos) {
        if (!lido) return std::nullopt;
        if (!achados.processador) achados.processador = lido->processador;
        if (!achados.memoria) achados.memoria = lido->memoria;
    }
    return achados;
}

Result<Achados> erros_no_kmsg(const std::string& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure{caminho + ": " + mensagem_do_sistema(errno)};
    auto achados = procurar_no_descritor(fd, caminho);
    ::close(fd);
    return achados;
}

LeituraDoRegistro ler_registro(const FontesDoRegistro& fontes) {
    if (auto achados = erros_no_journal(fontes.arquivos_do_journal))
        return {resposta(achados->processador), resposta(achados->memoria)};
    auto kmsg = erros_no_kmsg(fontes.kmsg);
    if (kmsg) return {resposta(kmsg.valor().processador), resposta(kmsg.valor().memoria)};
    const Failure falha{
        "sem acesso ao registro do sistema: o journal não mostra mensagens do kernel a este "
        "usuário e " +
        kmsg.falha().descricao};
    return {falha, falha};
}

Result<bool> erro_registrado(ErroDeHardware tipo, const FontesDoRegistro& fontes) {
    return ler_registro(fontes).de(tipo);
}

}  // namespace veltrim::linux_os
