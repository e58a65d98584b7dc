// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/arquivos.h"
#include "platform/processos.h"
#include "platform/utf8.h"
#include "platform/windows/handle_windows.h"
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

// The null device, inheritable, for the child's standard input and a discarded standard error.
HANDLE nul(DWORD acesso) {
    SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
    return CreateFileW(L"NUL", acesso, FILE_SHARE_READ | FILE_SHARE_WRITE, &herdavel, OPEN_EXISTING,
                       0, nullptr);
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

using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the pipe and the program are looked at while it runs: an anonymous pipe cannot be
// waited for together with the program.
constexpr DWORD PASSO_MS = 10;
// Once the program has exited, what it wrote may still be on its way: it is read for this long
// in all, and for as long as pieces keep coming this close to each other.
constexpr milliseconds DRENAGEM_TOTAL{500};
constexpr milliseconds DRENAGEM_PAUSA{50};

// Every program started here is in this job, which ends them all, with whatever they started,
// when this program ends (its last handle closes) or encerrar_processos_filhos ends it.
std::atomic<HANDLE> trabalho{nullptr};

HANDLE trabalho_dos_filhos() {
    static const HANDLE criado = [] {
        HANDLE job = CreateJobObjectW(nullptr, nullptr);
        if (job) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
            limites.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limites,
                                    sizeof limites);
            trabalho = job;
        }
        return job;
    }();
    return criado;
}

enum class EstadoDoCano { mais, fim, grande_demais };

// Reads what the pipe holds now, without waiting.
EstadoDoCano ler_o_que_ha(HANDLE leitura, std::string& dados) {
    char bloco[65536];
    for (;;) {
        DWORD disponivel = 0;
        // A pipe that every writer has closed is at its end.
        if (!PeekNamedPipe(leitura, nullptr, 0, nullptr, &disponivel, nullptr))
            return EstadoDoCano::fim;
        if (disponivel == 0) return EstadoDoCano::mais;
        DWORD lidos = 0;
        if (!ReadFile(leitura, bloco, std::min<DWORD>(disponivel, sizeof bloco), &lidos, nullptr))
            return EstadoDoCano::fim;
        dados.append(bloco, lidos);
        if (dados.size() > LIMITE_DA_SAIDA) return EstadoDoCano::grande_demais;
    }
}

// One pipe from the program: what came through it so far, and whether more may come.
struct Cano {
    Handle leitura;
    std::string dados;
    EstadoDoCano estado = EstadoDoCano::mais;

    void ler() {
        if (estado == EstadoDoCano::mais) estado = ler_o_que_ha(leitura.get(), dados);
    }
};

bool algum_grande_demais(const std::vector<Cano*>& canos) {
    return std::any_of(canos.begin(), canos.end(),
                       [](const Cano* c) { return c->estado == EstadoDoCano::grande_demais; });
}

// What was already on its way when the program exited.
void drenar(const std::vector<Cano*>& canos) {
    const auto fim = Relogio::now() + DRENAGEM_TOTAL;
    auto ultimo = Relogio::now();
    for (;;) {
        bool veio = false, abertos = false;
        for (Cano* c : canos) {
            const auto antes = c->dados.size();
            c->ler();
            veio = veio || c->dados.size() != antes;
            abertos = abertos || c->estado == EstadoDoCano::mais;
        }
        if (!abertos || algum_grande_demais(canos)) return;
        const auto agora = Relogio::now();
        if (veio) ultimo = agora;
        if (agora >= fim || agora - ultimo >= DRENAGEM_PAUSA) return;
        Sleep(PASSO_MS);
    }
}

// A pipe whose write end the child inherits.
bool criar_cano(Cano& cano, Handle& escrita) {
    SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
    if (!CreatePipe(cano.leitura.endereco(), escrita.endereco(), &herdavel, 0)) return false;
    // Only the child's end is passed on.
    return SetHandleInformation(cano.leitura.get(), HANDLE_FLAG_INHERIT, 0);
}

// A console program writes in its console's output code page. A child that shares this
// program's console uses that one; one started without a window, or from a program with no
// console (the window), gets a console of its own, which starts in the system's OEM code page.
unsigned pagina_da_saida(bool sem_janela) {
    const UINT do_console = sem_janela ? 0 : GetConsoleOutputCP();
    return do_console != 0 ? do_console : GetOEMCP();
}

}  // namespace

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

void encerrar_processos_filhos() {
    if (HANDLE job = trabalho.load()) TerminateJobObject(job, 1);
}

// The job ends the programs it holds whenever this one ends, however it ends.
void encerrar_processos_filhos_nos_sinais() {}

Result<ProcessoConcluido> executar_processo(const std::string& programa,
                                            const std::vector<std::string>& argumentos,
                                            OpcoesDeProcesso opcoes) {
    Cano saida, erros;
    Handle escrita;
    if (!criar_cano(saida, escrita)) return nao_iniciado(programa, GetLastError());
    Handle escrita_de_erros(opcoes.guardar_erros ? nullptr : nul(GENERIC_WRITE));
    if (opcoes.guardar_erros && !criar_cano(erros, escrita_de_erros))
        return nao_iniciado(programa, GetLastError());
    Handle entrada(nul(GENERIC_READ));
    if (!entrada || !escrita_de_erros) return nao_iniciado(programa, GetLastError());

    ListaDeHerdados herdados({entrada.get(), escrita.get(), escrita_de_erros.get()});
    if (!herdados.get()) return nao_iniciado(programa, GetLastError());

    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = sizeof inicio;
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = entrada.get();
    inicio.StartupInfo.hStdOutput = escrita.get();
    inicio.StartupInfo.hStdError = escrita_de_erros.get();
    inicio.lpAttributeList = herdados.get();

    const auto aplicacao = para_utf16(programa);
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    auto linha = para_utf16(linha_de_comando(programa, argumentos));
    // Suspended until it is in the job, so nothing it starts can escape the job.
    const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED |
                        (opcoes.sem_janela ? CREATE_NO_WINDOW : 0);
    PROCESS_INFORMATION processo{};
    // The program is named as it is, so the system does not search the current folder and the
    // path for a file of a similar name.
    if (!CreateProcessW(aplicacao.c_str(), linha.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &inicio.StartupInfo, &processo))
        return nao_iniciado(programa, GetLastError());
    Handle filho(processo.hProcess);
    if (HANDLE job = trabalho_dos_filhos()) AssignProcessToJobObject(job, filho.get());
    ResumeThread(processo.hThread);
    CloseHandle(processo.hThread);
    // With this program's copies of the write ends closed, a pipe ends when the child's does.
    escrita.fechar();
    escrita_de_erros.fechar();
    entrada.fechar();

    std::vector<Cano*> canos{&saida};
    if (opcoes.guardar_erros) canos.push_back(&erros);
    const auto prazo = Relogio::now() + opcoes.prazo.value_or(std::chrono::seconds(0));
    auto encerrar = [&filho] {
        TerminateProcess(filho.get(), 1);
        WaitForSingleObject(filho.get(), INFINITE);
    };
    for (;;) {
        for (Cano* c : canos) c->ler();
        if (algum_grande_demais(canos)) {
            encerrar();
            return saida_grande_demais(programa);
        }
        if (WaitForSingleObject(filho.get(), PASSO_MS) == WAIT_OBJECT_0) break;
        if (opcoes.prazo && Relogio::now() >= prazo) {
            encerrar();
            return sem_resposta(programa, *opcoes.prazo);
        }
    }
    drenar(canos);
    if (algum_grande_demais(canos)) return saida_grande_demais(programa);
    DWORD codigo = 0;
    if (!GetExitCodeProcess(filho.get(), &codigo))
        return Failure{"não foi possível saber como " + programa +
                       " terminou: " + mensagem_do_sistema(static_cast<int>(GetLastError()))};
    const auto pagina = opcoes.saida_em_utf8 ? CP_UTF8 : pagina_da_saida(opcoes.sem_janela);
    ProcessoConcluido concluido;
    concluido.status = static_cast<int>(codigo);
    concluido.saida = com_quebras_lf(texto_da_pagina_de_codigo(saida.dados, pagina));
    concluido.erros = com_quebras_lf(texto_da_pagina_de_codigo(erros.dados, pagina));
    return concluido;
}

}  // namespace veltrim
