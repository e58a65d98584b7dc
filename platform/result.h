// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace veltrim {

// A question the platform could not answer, with a description a person can read.
struct Failure {
    std::string descricao;
};

// Either the answer to a platform question or the reason it has none.
template <class T>
class Result {
  public:
    Result(T valor) : conteudo_(std::move(valor)) {}
    Result(Failure falha) : conteudo_(std::move(falha)) {}

    bool ok() const { return std::holds_alternative<T>(conteudo_); }
    explicit operator bool() const { return ok(); }

    const T& valor() const& { return std::get<T>(conteudo_); }
    T& valor() & { return std::get<T>(conteudo_); }
    T&& valor() && { return std::get<T>(std::move(conteudo_)); }
    const Failure& falha() const { return std::get<Failure>(conteudo_); }

  private:
    std::variant<T, Failure> conteudo_;
};

}  // namespace veltrim
