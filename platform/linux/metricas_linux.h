// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/metricas.h"

namespace veltrim::linux_os {

// Jiffies of all processors, from the "cpu" line of /proc/stat.
struct TemposDeCpu {
    std::uint64_t ocupado = 0;
    std::uint64_t total = 0;
};

std::optional<TemposDeCpu> tempos_de_cpu(std::string_view proc_stat);
double carga_entre(const TemposDeCpu& antes, const TemposDeCpu& depois);

// In use = MemTotal - MemAvailable.
std::optional<UsoDeEspaco> uso_de_memoria(std::string_view proc_meminfo);

// The figures of statvfs, counted the way df counts them: the share is of the space a normal
// user can reach (used + available), not of the whole filesystem.
struct BlocosDeSistemaDeArquivos {
    std::uint64_t blocos, livres, disponiveis, tamanho_do_fragmento;
};
UsoDeEspaco uso_de_disco(const BlocosDeSistemaDeArquivos& b);

// Reads proc/ under raiz (so tests can give a fixture tree), each file kept open once it opened;
// the disk query is a real statvfs.
class MetricasLinux final : public Metricas {
  public:
    explicit MetricasLinux(const std::filesystem::path& raiz = "/");
    ~MetricasLinux() override;
    MetricasLinux(const MetricasLinux&) = delete;
    MetricasLinux& operator=(const MetricasLinux&) = delete;
    Result<double> carga_do_processador() override;
    Result<UsoDeEspaco> memoria() override;
    Result<UsoDeEspaco> disco(const std::string& caminho) override;

  private:
    std::filesystem::path stat_, meminfo_;
    int fd_stat_ = -1, fd_meminfo_ = -1;
    std::string buffer_;
    TemposDeCpu anterior_;
};

}  // namespace veltrim::linux_os
