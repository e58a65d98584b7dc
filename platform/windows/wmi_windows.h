// SPDX-License-Identifier: GPL-3.0-or-later
// Queries of this computer's WMI service, namespace ROOT\CIMV2.
#pragma once

#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/windows/registros_wmi_windows.h"

namespace veltrim::windows_os {

// Every instance of `classe` that passes the WQL condition `filtro` (empty: all), in WMI's order,
// each with those of `propriedades` it has. A connection or query that fails is a failure with the
// HRESULT and its message, and so is a class the system does not have, which a query alone would
// answer with no instances. Prepares COM on the calling thread itself; waits for WMI as long as
// it takes.
Result<std::vector<Propriedades>> instancias_wmi(std::wstring_view classe,
                                                 const std::vector<std::wstring_view>& propriedades,
                                                 std::wstring_view filtro = {});

}  // namespace veltrim::windows_os
