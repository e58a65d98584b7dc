// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/com_windows.h"

#include <objbase.h>

namespace veltrim::windows_os {

// A single-threaded apartment, as CoInitialize gives, which is also what the window toolkit asks
// for on the UI thread. It is never undone: the thread keeps it until the process ends. A thread
// that chose the other model (RPC_E_CHANGED_MODE) has COM ready all the same; any other failure
// is tried again by the next reader, and meanwhile shows as the failure of the COM call that
// needed it, with its own description.
void garantir_com() {
    thread_local bool pronta = false;
    if (pronta) return;
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    pronta = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

Bstr::Bstr(std::wstring_view texto)
    : texto_(SysAllocStringLen(texto.data(), static_cast<UINT>(texto.size()))) {}

Bstr::~Bstr() { SysFreeString(texto_); }

}  // namespace veltrim::windows_os
