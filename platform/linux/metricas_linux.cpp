// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/metricas_linux.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/arquivos.h"

namespace veltrim::linux_os {

namespace {

// A byte at a time: find_first_of would search the set of separators for every byte.
std::string_view proxima_palavra(std::string_view& resto) {
    const auto separador = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t inicio = 0;
    while (inicio < resto.size() && (resto[inicio] == ' ' || resto[inicio] == '\t')) ++inicio;
    std::size_t fim = inicio;
    while (fim < resto.size() && !separador(resto[fim])) ++fim;
    auto palavra = resto.substr(inicio, fim - inicio);
    resto.remove_prefix(fim);
    return palavra;
}

std::optional<std::uint64_t> numero(std::string_view texto) {
    std::uint64_t valor = 0;
    auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc{} || fim != texto.data() + texto.size() || texto.empty()) return {};
    return valor;
}

// The value in kB of one "Key:   1234 kB" line of /proc/meminfo.
std::optional<std::uint64_t> campo_de_meminfo(std::string_view meminfo, std::string_view chave) {
    for (std::size_t pos = 0; pos < meminfo.size();) {
        auto fim = meminfo.find('\n', pos);
        auto linha = meminfo.substr(pos, fim == std::string_view::npos ? fim : fim - pos);
        pos = fim == std::string_view::npos ? meminfo.size() : fim + 1;
        if (linha.size() > chave.size() && linha.substr(0, chave.size()) == chave &&
            linha[chave.size()] == ':') {
            auto resto = linha.substr(chave.size() + 1);
            return numero(proxima_palavra(resto));
        }
    }
    return {};
}

void fechar(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads the file from its start into `buffer` until `analisar` finds its figures in the whole lines
// read so far, or to the file's end. The file stays open for the next sample, as a read at offset
// 0 makes a proc file anew; and as the first read makes all of it, stopping once the figures are in
// spares the read that would only find the end. The buffer too is kept from one sample to the next.
template <typename Analisar>
auto ler_ate_achar(const std::filesystem::path& caminho, int& fd, std::string& buffer,
                   Analisar analisar)
    -> Result<typename std::invoke_result_t<Analisar, std::string_view>::value_type> {
    if (fd < 0) fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return falha_de_leitura(caminho, {errno, std::generic_category()});
    std::size_t lidos = 0;
    for (;;) {
        if (buffer.size() - lidos < 4096)
            buffer.resize(std::max<std::size_t>(8192, 2 * buffer.size()));
        const ssize_t n =
            ::pread(fd, buffer.data() + lidos, buffer.size() - lidos, static_cast<off_t>(lidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::error_code erro{errno, std::generic_category()};
            fechar(fd);
            return falha_de_leitura(caminho, erro);
        }
        if (n == 0) break;
        lidos += static_cast<std::size_t>(n);
        const std::string_view texto(buffer.data(), lidos);
        if (auto valor = analisar(texto.substr(0, texto.rfind('\n') + 1))) return *valor;
    }
    if (auto valor = analisar(std::string_view(buffer.data(), lidos))) return *valor;
    return Failure{"formato inesperado em " + caminho.string()};
}

}  // namespace

std::optional<TemposDeCpu> tempos_de_cpu(std::string_view proc_stat) {
    auto resto = proc_stat.substr(0, proc_stat.find('\n'));
    if (proxima_palavra(resto) != "cpu") return {};
    // user nice system idle iowait irq softirq steal; guest time is already inside user.
    std::array<std::uint64_t, 8> campos{};
    std::size_t lidos = 0;
    for (; lidos < campos.size(); ++lidos) {
        auto valor = numero(proxima_palavra(resto));
        if (!valor) break;
        campos[lidos] = *valor;
    }
    if (lidos < 4) return {};
    TemposDeCpu tempos;
    for (auto c : campos) {
        // A sum past 64 bits is no reading the kernel makes.
        if (c > std::numeric_limits<std::uint64_t>::max() - tempos.total) return {};
        tempos.total += c;
    }
    tempos.ocupado = tempos.total - campos[3] - campos[4];
    return tempos;
}

double carga_entre(const TemposDeCpu& antes, const TemposDeCpu& depois) {
    // Busy and idle time are taken apart: the kernel may set idle and iowait time back a little,
    // and then the busy time alone can exceed the growth of the total. A figure that went back
    // counts as no time passed in it.
    const auto avanco = [](std::uint64_t de, std::uint64_t para) {
        return para > de ? para - de : 0;
    };
    const auto ocupado = avanco(antes.ocupado, depois.ocupado);
    const auto ocioso = avanco(antes.total - antes.ocupado, depois.total - depois.ocupado);
    return percentual(static_cast<double>(ocupado), static_cast<double>(ocupado + ocioso));
}

std::optional<UsoDeEspaco> uso_de_memoria(std::string_view proc_meminfo) {
    auto total = campo_de_meminfo(proc_meminfo, "MemTotal");
    auto disponivel = campo_de_meminfo(proc_meminfo, "MemAvailable");
    // A total past 64 bits of bytes is no reading the kernel makes.
    if (!total || !disponivel || *disponivel > *total ||
        *total > std::numeric_limits<std::uint64_t>::max() / 1024)
        return {};
    return uso_de_espaco((*total - *disponivel) * 1024, *total * 1024);
}

UsoDeEspaco uso_de_disco(const BlocosDeSistemaDeArquivos& b) {
    UsoDeEspaco uso{};
    uso.total = b.blocos * b.tamanho_do_fragmento;
    uso.used = (b.blocos - b.livres) * b.tamanho_do_fragmento;
    const double alcancavel =
        static_cast<double>(uso.used) + static_cast<double>(b.disponiveis * b.tamanho_do_fragmento);
    uso.percent = percentual(static_cast<double>(uso.used), alcancavel);
    return uso;
}

MetricasLinux::MetricasLinux(const std::filesystem::path& raiz)
    : stat_(raiz / "proc/stat"), meminfo_(raiz / "proc/meminfo") {}

MetricasLinux::~MetricasLinux() {
    fechar(fd_stat_);
    fechar(fd_meminfo_);
}

Result<double> MetricasLinux::carga_do_processador() {
    auto agora = ler_ate_achar(stat_, fd_stat_, buffer_, tempos_de_cpu);
    if (!agora) return agora.falha();
    const double carga = carga_entre(anterior_, agora.valor());
    anterior_ = agora.valor();
    return carga;
}

Result<UsoDeEspaco> MetricasLinux::memoria() {
    return ler_ate_achar(meminfo_, fd_meminfo_, buffer_, uso_de_memoria);
}

Result<UsoDeEspaco> MetricasLinux::disco(const std::string& caminho) {
    struct statvfs s {};
    if (::statvfs(caminho.c_str(), &s) != 0) {
        return Failure{"não foi possível consultar o disco de " + caminho + ": " +
                       mensagem_do_sistema(errno)};
    }
    return uso_de_disco({s.f_blocks, s.f_bfree, s.f_bavail, s.f_frsize});
}

}  // namespace veltrim::linux_os

namespace veltrim {
std::unique_ptr<Metricas> criar_metricas() { return std::make_unique<linux_os::MetricasLinux>(); }

std::string raiz_do_sistema() { return "/"; }
}  // namespace veltrim
