// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace veltrim {

// A fresh directory for one test, removed with everything in it afterwards.
class PastaTemporaria {
  public:
    PastaTemporaria() {
        std::string modelo =
            (std::filesystem::temp_directory_path() / "veltrim-teste-XXXXXX").string();
        caminho_ = ::mkdtemp(modelo.data());
    }
    ~PastaTemporaria() {
        std::error_code erro;
        std::filesystem::remove_all(caminho_, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const std::filesystem::path& caminho() const { return caminho_; }

  private:
    std::filesystem::path caminho_;
};

}  // namespace veltrim
