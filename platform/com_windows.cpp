// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/com_windows.h"

#include <objbase.h>

#include "platform/com.h"

namespace veltrim {

// A single-threaded apartment, as CoInitialize gives, which is also what the window toolkit asks
// for on the UI thread. A second call answers S_FALSE, and one on a thread that chose the other
// model RPC_E_CHANGED_MODE, with COM ready all the same; any other failure shows as the failure
// of the COM call that needed it, with its own description, so the answer is not kept.
void inicializar_com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

}  // namespace veltrim

namespace veltrim::windows_os {

Bstr::Bstr(std::wstring_view texto)
    : texto_(SysAllocStringLen(texto.data(), static_cast<UINT>(texto.size()))) {}

Bstr::~Bstr() { SysFreeString(texto_); }

}  // namespace veltrim::windows_os
