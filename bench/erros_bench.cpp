// SPDX-License-Identifier: GPL-3.0-or-later
// The hardware error check over 1,000,000 kernel records that hold no error: in a kmsg-format
// file (and one of 10,000,000) against grep counting the marker in the same file, and in a journal
// (and one of 3,000,000), read in one part against the parts read at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/erros_hardware_linux.h"
#include "platform/processos.h"

namespace {

namespace fs = std::filesystem;

constexpr int REGISTROS = 1'000'000;

// A kernel log as a running laptop writes it: mostly information, some warnings and errors,
// corrected memory errors and near misses among them, and no hardware error report.
struct Linha {
    int nivel;
    const char* texto;
};
constexpr Linha LINHAS[] = {
    {6, "usb 3-2: new high-speed USB device number 7 using xhci_hcd"},
    {6, "usb 3-2: New USB device found, idVendor=0bda, idProduct=5411, bcdDevice= 1.36"},
    {6, "EXT4-fs (nvme0n1p3): mounted filesystem with ordered data mode. Quota mode: none."},
    {6, "wlp0s20f3: authenticate with 9c:53:22:1a:7e:40"},
    {6, "wlp0s20f3: associated"},
    {6, "IPv6: ADDRCONF(NETDEV_CHANGE): wlp0s20f3: link becomes ready"},
    {4, "iwlwifi 0000:00:14.3: Microcode SW error detected. Restarting 0x0."},
    {6,
     "audit: type=1400 audit(1734712345.123:88): apparmor=\"STATUS\" operation=\"profile_load\""},
    {6, "snd_hda_intel 0000:00:1f.3: enabling device (0000 -> 0002)"},
    {3, "Out of memory: Killed process 4242 (chromium) total-vm:21474836kB, anon-rss:3145728kB"},
    {6, "input: Veltrim Touchpad as /devices/platform/i8042/serio1/input/input12"},
    {4, "EDAC MC0: 1 CE memory read error on DIMM_A1 (channel:0 slot:0 page:0x4a2f1)"},
    {6, "PM: suspend entry (s2idle)"},
    {6, "PM: suspend exit"},
    {3, "hwerr: loading Hardware Errors Reporting driver v2"},
    {6, "r8169 0000:02:00.0 enp2s0: Link is Up - 1Gbps/Full - flow control rx/tx"},
};

std::string texto_do_registro(int i) { return LINHAS[i % std::size(LINHAS)].texto; }

int nivel_do_registro(int i) { return LINHAS[i % std::size(LINHAS)].nivel; }

struct Pasta {
    fs::path caminho;
    Pasta() {
        std::string modelo = (fs::temp_directory_path() / "veltrim-bench-XXXXXX").string();
        caminho = ::mkdtemp(modelo.data());
    }
    ~Pasta() { fs::remove_all(caminho); }
};

const Pasta& pasta() {
    static Pasta p;
    return p;
}

// The file of `registros` records, written once per size.
const std::string& arquivo_kmsg(std::int64_t registros) {
    static std::map<std::int64_t, std::string> arquivos;
    auto& caminho = arquivos[registros];
    if (caminho.empty()) {
        caminho = (pasta().caminho / ("registros-" + std::to_string(registros) + ".kmsg")).string();
        std::ofstream f(caminho);
        for (std::int64_t i = 0; i < registros; ++i) {
            const auto n = static_cast<int>(i % std::ssize(LINHAS));
            f << nivel_do_registro(n) << ',' << i << ',' << i * 1000L << ",-;"
              << texto_do_registro(n) << '\n';
        }
    }
    return caminho;
}

// The journal files of `registros` kernel messages, written once per size. A journal grows to a
// few files, as a system's does: the files that fill up are archived beside the one written.
const std::vector<std::string>& arquivos_do_journal(std::int64_t registros) {
    static std::map<std::int64_t, std::vector<std::string>> journais;
    auto& arquivos = journais[registros];
    if (arquivos.empty()) {
        const auto pasta_do_journal = pasta().caminho / ("journal-" + std::to_string(registros));
        fs::create_directory(pasta_do_journal);
        const auto exportacao = (pasta().caminho / "registros.export").string();
        {
            std::ofstream f(exportacao);
            for (std::int64_t i = 0; i < registros; ++i) {
                const auto n = static_cast<int>(i % std::ssize(LINHAS));
                f << "__REALTIME_TIMESTAMP=" << 1766268000000000L + i
                  << "\n__MONOTONIC_TIMESTAMP=" << 5000000L + i
                  << "\n_BOOT_ID=6f3c2a8e9b1d4f0a8c7e5d3b2a1f0e9d\n_TRANSPORT=kernel\nPRIORITY="
                  << nivel_do_registro(n) << "\nMESSAGE=" << texto_do_registro(n) << "\n\n";
            }
        }
        veltrim::executar_processo(
            "/lib/systemd/systemd-journal-remote",
            {"--output=" + (pasta_do_journal / "system.journal").string(), exportacao});
        fs::remove(exportacao);
        for (const auto& arquivo : fs::directory_iterator(pasta_do_journal))
            arquivos.push_back(arquivo.path().string());
    }
    return arquivos;
}

// grep run over the file of the benchmark's size, with these arguments before the file's name.
void medir_grep(benchmark::State& state, std::vector<std::string> argumentos) {
    argumentos.push_back(arquivo_kmsg(state.range(0)));
    for (auto _ : state) {
        auto r = veltrim::executar_processo("/usr/bin/grep", argumentos);
        benchmark::DoNotOptimize(r);
    }
}

// The kmsg files' two sizes, each timed by the wall clock.
#define REGISTROS_DO_KMSG \
    Arg(REGISTROS)->Arg(10 * REGISTROS)->UseRealTime()->Unit(benchmark::kMillisecond)

void BM_grep_no_kmsg(benchmark::State& state) {
    medir_grep(state, {"-c", "-F", "[Hardware Error]"});
}
BENCHMARK(BM_grep_no_kmsg)->REGISTROS_DO_KMSG;

// grep over the same file with the fixed texts the check's rules start with, found anywhere in a
// record rather than at its message's start: less than the check's work, and the fairest baseline
// grep gives for it (one literal alone lets grep skip most of the bytes unread).
void BM_grep_das_regras_no_kmsg(benchmark::State& state) {
    std::vector<std::string> argumentos{"-c", "-F"};
    for (const char* texto :
         {"Linux version ", "Memory failure: ", "oft offline", "soft_offline", "EDAC MC",
          "mce: ", "{", "[Hardware Error]", "Machine Check", "Hardware error from APEI"}) {
        argumentos.push_back("-e");
        argumentos.push_back(texto);
    }
    medir_grep(state, std::move(argumentos));
}
BENCHMARK(BM_grep_das_regras_no_kmsg)->REGISTROS_DO_KMSG;

void BM_verificacao_no_kmsg(benchmark::State& state) {
    const auto& arquivo = arquivo_kmsg(state.range(0));
    for (auto _ : state) {
        auto r = veltrim::linux_os::erros_no_kmsg(arquivo);
        if (!r || r.valor().processador || r.valor().memoria)
            state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_verificacao_no_kmsg)->REGISTROS_DO_KMSG;

// The journal read in one part, as one thread, against the parts read at once that the check
// uses on this machine.
void BM_verificacao_no_journal(benchmark::State& state) {
    const auto& arquivos = arquivos_do_journal(state.range(0));
    const auto partes = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        auto r = veltrim::linux_os::erros_no_journal(arquivos, partes);
        if (!r || r->processador || r->memoria) state.SkipWithError("unexpected answer");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_verificacao_no_journal)
    ->ArgsProduct({{REGISTROS, 3 * REGISTROS},
                   {1, static_cast<std::int64_t>(veltrim::linux_os::partes_da_leitura())}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
