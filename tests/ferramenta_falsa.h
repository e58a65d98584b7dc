// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pasta_temporaria.h"

namespace veltrim {

// A stand-in for a command-line tool: a script that answers its n-th call with the n-th canned
// output and exit status, and records the arguments of every call.
class FerramentaFalsa {
  public:
    FerramentaFalsa() {
        std::ofstream(caminho()) << "#!/bin/sh\n"
                                    "d=$(dirname \"$0\")\n"
                                    "n=$(($(cat \"$d/contador\" 2>/dev/null || echo 0) + 1))\n"
                                    "echo $n > \"$d/contador\"\n"
                                    "printf '%s\\0' \"$@\" > \"$d/$n.args\"\n"
                                    "[ -f \"$d/$n.out\" ] && cat \"$d/$n.out\"\n"
                                    "echo 'barulho no stderr' >&2\n"
                                    "exit $(cat \"$d/$n.status\")\n";
        ::chmod(caminho().c_str(), 0755);
    }

    std::string caminho() const { return (pasta_.caminho() / "smartctl").string(); }

    // The answer to the next call.
    FerramentaFalsa& responder(const std::string& saida, int status = 0) {
        ++respostas_;
        const auto base = pasta_.caminho() / std::to_string(respostas_);
        std::ofstream(base.string() + ".out", std::ios::binary) << saida;
        std::ofstream(base.string() + ".status") << status;
        return *this;
    }

    std::vector<std::vector<std::string>> chamadas() const {
        std::vector<std::vector<std::string>> todas;
        for (int n = 1;; ++n) {
            std::ifstream arquivo(pasta_.caminho() / (std::to_string(n) + ".args"),
                                  std::ios::binary);
            if (!arquivo) return todas;
            const std::string bruto{std::istreambuf_iterator<char>(arquivo), {}};
            std::vector<std::string> args;
            for (std::size_t pos = 0; pos < bruto.size();) {
                const auto fim = bruto.find('\0', pos);
                args.push_back(bruto.substr(pos, fim - pos));
                pos = fim + 1;
            }
            todas.push_back(args);
        }
    }

  private:
    PastaTemporaria pasta_;
    int respostas_ = 0;
};

}  // namespace veltrim
