// SPDX-License-Identifier: GPL-3.0-or-later
// COM for the readers that use it: the thread's set-up, and owners of COM's values, so every
// interface and string is released on every way out.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <wrl/client.h>

#include <string_view>

namespace veltrim::windows_os {

using Microsoft::WRL::ComPtr;

// Prepares the calling thread for COM, once per thread. Every reader that uses COM calls it
// first, so no thread above the platform layer needs to know about COM.
void garantir_com();

// A BSTR made from UTF-16 text, freed with its owner.
class Bstr {
  public:
    explicit Bstr(std::wstring_view texto);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return texto_; }

  private:
    BSTR texto_;
};

}  // namespace veltrim::windows_os
