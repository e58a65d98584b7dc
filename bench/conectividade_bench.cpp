// SPDX-License-Identifier: GPL-3.0-or-later
// Time the peripheral card's queries take on this machine, with the sound library's start-up
// apart, since it can be the slow part.
#include <benchmark/benchmark.h>

#include "peripherals/conectividade.h"

namespace {

void BM_cartao_inteiro(benchmark::State& state) {
    const auto fontes = veltrim::fontes_do_sistema();
    for (auto _ : state) benchmark::DoNotOptimize(veltrim::linhas_de_conectividade(fontes));
}
BENCHMARK(BM_cartao_inteiro)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_so_portaudio(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(veltrim::enumerar_dispositivos_de_audio());
}
BENCHMARK(BM_so_portaudio)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_cartao_sem_audio(benchmark::State& state) {
    auto fontes = veltrim::fontes_do_sistema();
    fontes.audio = [] {
        return veltrim::Result<std::vector<veltrim::DispositivoDeAudio>>(
            std::vector<veltrim::DispositivoDeAudio>{});
    };
    for (auto _ : state) benchmark::DoNotOptimize(veltrim::linhas_de_conectividade(fontes));
}
BENCHMARK(BM_cartao_sem_audio)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
