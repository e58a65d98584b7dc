// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one usage sample against the bare system calls it cannot avoid.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "monitor/uso.h"
#include "platform/linux/metricas_linux.h"

namespace {

// The least any reader must do: open, read to the end, close. Failures are ignored because
// only the time is of interest here.
std::string ler_minimo(const char* caminho) {
    std::string conteudo;
    const int fd = ::open(caminho, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return conteudo;
    char bloco[8192];
    ssize_t n;
    while ((n = ::read(fd, bloco, sizeof bloco)) > 0) {
        conteudo.append(bloco, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return conteudo;
}

void BM_linha_de_base(benchmark::State& state) {
    for (auto _ : state) {
        auto stat = ler_minimo("/proc/stat");
        auto meminfo = ler_minimo("/proc/meminfo");
        struct statvfs s {};
        const int r = ::statvfs("/", &s);
        benchmark::DoNotOptimize(stat.data());
        benchmark::DoNotOptimize(meminfo.data());
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_linha_de_base);

void BM_amostra_de_uso(benchmark::State& state) {
    // Made once, as the program does; only the sampling is timed.
    veltrim::linux_os::MetricasLinux metricas;
    const std::vector<veltrim::RamSpeedEntry> ram_speeds{{"BANK 0", 3200}, {"BANK 1", 3200}};
    for (auto _ : state) {
        auto textos = veltrim::amostrar_uso(metricas, ram_speeds);
        if (!textos) {
            state.SkipWithError(textos.falha().descricao.c_str());
            break;
        }
        benchmark::DoNotOptimize(textos);
    }
}
BENCHMARK(BM_amostra_de_uso);

}  // namespace
