// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own texts for its error codes.
#pragma once

#include <windows.h>

#include <string>

namespace veltrim::windows_os {

// The message for a GetLastError code or an HRESULT, in the user's language, from the system's
// table or else from the message table of the system library `biblioteca` (WMI keeps its texts in
// wmiutils.dll); without the final period and line break, as it is quoted inside a sentence.
// Empty when neither table has one.
std::string mensagem_do_windows(DWORD codigo, const wchar_t* biblioteca = nullptr);

// "0x80004001 (Not implemented)", or the number alone when there is no message.
std::string descrever_hresult(HRESULT hr, const wchar_t* biblioteca = nullptr);

}  // namespace veltrim::windows_os
