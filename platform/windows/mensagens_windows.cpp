// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/mensagens_windows.h"

#include <cstdio>

#include "platform/windows/utf16_windows.h"

namespace veltrim::windows_os {

namespace {

std::wstring formatar(DWORD origem, HMODULE modulo, DWORD codigo) {
    wchar_t* texto = nullptr;
    const DWORD n =
        FormatMessageW(origem | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                       modulo, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::wstring mensagem(texto ? texto : L"", n);
    LocalFree(texto);
    return mensagem;
}

std::wstring sem_final(std::wstring texto) {
    while (!texto.empty() && (texto.back() == L'\r' || texto.back() == L'\n' ||
                              texto.back() == L' ' || texto.back() == L'.')) {
        texto.pop_back();
    }
    return texto;
}

}  // namespace

std::string mensagem_do_windows(DWORD codigo, const wchar_t* biblioteca) {
    auto mensagem = formatar(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, codigo);
    if (mensagem.empty() && biblioteca) {
        // Loaded as data only: none of its code runs, and it stays loaded for later messages.
        if (HMODULE modulo = LoadLibraryExW(
                biblioteca, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            mensagem = formatar(FORMAT_MESSAGE_FROM_HMODULE, modulo, codigo);
        }
    }
    return para_utf8(sem_final(std::move(mensagem)));
}

std::string descrever_hresult(HRESULT hr, const wchar_t* biblioteca) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "0x%08lX", static_cast<unsigned long>(hr));
    const auto mensagem = mensagem_do_windows(static_cast<DWORD>(hr), biblioteca);
    if (mensagem.empty()) return numero;
    return std::string(numero) + " (" + mensagem + ")";
}

}  // namespace veltrim::windows_os
