// SPDX-License-Identifier: GPL-3.0-or-later
// The failure text of the driver-update search: Windows Update's codes have no message of the
// system's, so the common ones are explained here.
#pragma once

#include <windows.h>

#include <string>

namespace veltrim::windows_os {

// "Windows Update: <o_que>: <explanation> (0x8024402C)" for a code of no network, of a disabled
// or stopping service, of a blocking policy or of a proxy; otherwise the system's own description
// of the code.
std::string falha_do_windows_update(const std::string& o_que, HRESULT hr);

}  // namespace veltrim::windows_os
