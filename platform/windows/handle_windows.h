// SPDX-License-Identifier: GPL-3.0-or-later
// An owned Windows handle, closed on every way out.
#pragma once

#include <windows.h>

#include <utility>

namespace veltrim::windows_os {

// INVALID_HANDLE_VALUE, which some calls give for none, is held as none.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { fechar(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& outro) noexcept : h_(std::exchange(outro.h_, nullptr)) {}
    Handle& operator=(Handle&& outro) noexcept {
        if (this != &outro) {
            fechar();
            h_ = std::exchange(outro.h_, nullptr);
        }
        return *this;
    }

    HANDLE get() const { return h_; }
    HANDLE* endereco() { return &h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void fechar() {
        if (h_) CloseHandle(h_);
        h_ = nullptr;
    }

  private:
    HANDLE h_ = nullptr;
};

}  // namespace veltrim::windows_os
