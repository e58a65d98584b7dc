// SPDX-License-Identifier: GPL-3.0-or-later
// The update agent's GUIDs are defined in this one file, which is the only one that uses them.
#include <windows.h>

#include <initguid.h>
#include <wuapi.h>

#include "platform/atualizacoes.h"
#include "platform/result.h"
#include "platform/windows/com_windows.h"
#include "platform/windows/falhas_do_windows_update_windows.h"
#include "platform/windows/utf16_windows.h"

namespace veltrim {

namespace {

using namespace windows_os;

Result<ComPtr<IUpdateCollection>> atualizacoes_pendentes() {
    CLSID classe{};
    HRESULT hr = CLSIDFromProgID(L"Microsoft.Update.Session", &classe);
    ComPtr<IUpdateSession> sessao;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(classe, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&sessao));
    if (FAILED(hr))
        return Failure{falha_do_windows_update("não foi possível abrir uma sessão", hr)};
    ComPtr<IUpdateSearcher> buscador;
    hr = sessao->CreateUpdateSearcher(&buscador);
    if (FAILED(hr)) return Failure{falha_do_windows_update("não foi possível criar a busca", hr)};
    ComPtr<ISearchResult> resultado;
    hr = buscador->Search(Bstr(para_utf16(CRITERIOS_DA_BUSCA)).get(), &resultado);
    if (FAILED(hr)) return Failure{falha_do_windows_update("a busca falhou", hr)};
    ComPtr<IUpdateCollection> atualizacoes;
    hr = resultado->get_Updates(&atualizacoes);
    if (FAILED(hr))
        return Failure{falha_do_windows_update("a busca não deu a lista de atualizações", hr)};
    return atualizacoes;
}

// The title of update `i`; an update without one has an empty title.
Result<std::string> titulo(IUpdateCollection& atualizacoes, LONG i) {
    ComPtr<IUpdate> atualizacao;
    HRESULT hr = atualizacoes.get_Item(i, &atualizacao);
    BSTR texto = nullptr;
    if (SUCCEEDED(hr)) hr = atualizacao->get_Title(&texto);
    if (FAILED(hr))
        return Failure{falha_do_windows_update(
            "não foi possível ler a atualização " + std::to_string(i + 1), hr)};
    std::string titulo = para_utf8(std::wstring_view(texto ? texto : L"", SysStringLen(texto)));
    SysFreeString(texto);
    return titulo;
}

}  // namespace

BuscaDeAtualizacoes buscar_atualizacoes_de_drivers() {
    garantir_com();
    BuscaDeAtualizacoes busca;
    auto atualizacoes = atualizacoes_pendentes();
    if (!atualizacoes) {
        busca.falha = atualizacoes.falha().descricao;
        return busca;
    }
    IUpdateCollection& colecao = *atualizacoes.valor().Get();
    LONG total = 0;
    if (const HRESULT hr = colecao.get_Count(&total); FAILED(hr)) {
        busca.falha = falha_do_windows_update("não foi possível contar as atualizações", hr);
        return busca;
    }
    for (LONG i = 0; i < total; ++i) {
        auto t = titulo(colecao, i);
        if (!t) {
            busca.falha = t.falha().descricao;
            break;
        }
        busca.titulos.push_back(std::move(t.valor()));
    }
    return busca;
}

}  // namespace veltrim
