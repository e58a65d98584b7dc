// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cstdio>
#include <memory>

#include "platform/arquivos.h"
#include "platform/processos.h"
#include "platform/utf8.h"
#include "platform/windows/linha_de_comando_windows.h"
#include "platform/windows/pagina_de_codigo_windows.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

namespace {

using namespace windows_os;

Failure nao_iniciado(const std::string& programa, DWORD erro) {
    return {"não foi possível iniciar " + programa + ": " +
            mensagem_do_sistema(static_cast<int>(erro))};
}

// Closes a handle on every way out.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { fechar(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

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

// The null device, inheritable, for the child's standard input and standard error.
Handle nul(DWORD acesso) {
    SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
    return Handle(CreateFileW(L"NUL", acesso, FILE_SHARE_READ | FILE_SHARE_WRITE, &herdavel,
                              OPEN_EXISTING, 0, nullptr));
}

// Which of the handles marked inheritable the child gets: exactly these, never one that another
// thread of this program has open at that moment.
class ListaDeHerdados {
  public:
    explicit ListaDeHerdados(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T tamanho = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &tamanho);
        memoria_ = std::make_unique<char[]>(tamanho);
        auto* lista = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria_.get());
        if (!InitializeProcThreadAttributeList(lista, 1, 0, &tamanho)) return;
        iniciada_ = true;
        if (!UpdateProcThreadAttribute(lista, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr))
            return;
        lista_ = lista;
    }
    ~ListaDeHerdados() {
        if (iniciada_)
            DeleteProcThreadAttributeList(
                reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria_.get()));
    }
    ListaDeHerdados(const ListaDeHerdados&) = delete;
    ListaDeHerdados& operator=(const ListaDeHerdados&) = delete;

    // Null when the list could not be made.
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return lista_; }

  private:
    std::vector<HANDLE> handles_;
    std::unique_ptr<char[]> memoria_;
    bool iniciada_ = false;
    LPPROC_THREAD_ATTRIBUTE_LIST lista_ = nullptr;
};

// Reads until the child and every process it passed the pipe to have closed it, so a child that
// writes a lot never blocks on a full pipe.
std::string ler_tudo(HANDLE leitura) {
    std::string dados;
    char bloco[65536];
    DWORD lidos = 0;
    while (ReadFile(leitura, bloco, sizeof bloco, &lidos, nullptr) && lidos > 0) {
        dados.append(bloco, lidos);
    }
    return dados;
}

// A console program writes in its console's output code page. A child that shares this
// program's console uses that one; one started without a window, or from a program with no
// console (the window), gets a console of its own, which starts in the system's OEM code page.
unsigned pagina_da_saida(bool sem_janela) {
    const UINT do_console = sem_janela ? 0 : GetConsoleOutputCP();
    return do_console != 0 ? do_console : GetOEMCP();
}

}  // namespace

bool terminou_bem(const ProcessoConcluido& p) { return p.sinal == 0 && p.status == 0; }

std::string descrever_termino(const ProcessoConcluido& p) {
    const auto codigo = static_cast<std::uint32_t>(p.status);
    // A program ended by an exception exits with its NTSTATUS code, which is looked up in
    // hexadecimal.
    if (codigo >= 0xC0000000) {
        char hexadecimal[16];
        std::snprintf(hexadecimal, sizeof hexadecimal, "0x%08X", static_cast<unsigned>(codigo));
        return std::string("terminou com o código ") + hexadecimal;
    }
    return "terminou com status " + std::to_string(codigo);
}

Result<ProcessoConcluido> executar_processo(const std::string& programa,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes) {
    SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
    Handle leitura, escrita;
    if (!CreatePipe(leitura.endereco(), escrita.endereco(), &herdavel, 0))
        return nao_iniciado(programa, GetLastError());
    // Only the child's end is passed on.
    if (!SetHandleInformation(leitura.get(), HANDLE_FLAG_INHERIT, 0))
        return nao_iniciado(programa, GetLastError());
    Handle entrada = nul(GENERIC_READ);
    Handle erros = nul(GENERIC_WRITE);
    if (!entrada || !erros) return nao_iniciado(programa, GetLastError());

    ListaDeHerdados herdados({entrada.get(), escrita.get(), erros.get()});
    if (!herdados.get()) return nao_iniciado(programa, GetLastError());

    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = sizeof inicio;
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = entrada.get();
    inicio.StartupInfo.hStdOutput = escrita.get();
    inicio.StartupInfo.hStdError = erros.get();
    inicio.lpAttributeList = herdados.get();

    const auto aplicacao = para_utf16(programa);
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    auto linha = para_utf16(linha_de_comando(programa, argumentos));
    const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | (opcoes.sem_janela ? CREATE_NO_WINDOW : 0);
    PROCESS_INFORMATION processo{};
    // The program is named as it is, so the system does not search the current folder and the
    // path for a file of a similar name.
    if (!CreateProcessW(aplicacao.c_str(), linha.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &inicio.StartupInfo, &processo))
        return nao_iniciado(programa, GetLastError());
    Handle filho(processo.hProcess);
    CloseHandle(processo.hThread);
    // With this program's copy of the write end closed, the pipe ends when the child's does.
    escrita.fechar();
    entrada.fechar();
    erros.fechar();

    const std::string bruto = ler_tudo(leitura.get());
    WaitForSingleObject(filho.get(), INFINITE);
    DWORD codigo = 0;
    if (!GetExitCodeProcess(filho.get(), &codigo))
        return Failure{"não foi possível saber como " + programa +
                       " terminou: " + mensagem_do_sistema(static_cast<int>(GetLastError()))};
    ProcessoConcluido concluido;
    concluido.status = static_cast<int>(codigo);
    concluido.saida =
        com_quebras_lf(texto_da_pagina_de_codigo(bruto, pagina_da_saida(opcoes.sem_janela)));
    return concluido;
}

}  // namespace veltrim
