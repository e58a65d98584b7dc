// SPDX-License-Identifier: GPL-3.0-or-later
// The application manifest that the system reads from both programs, built beside this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace veltrim {
namespace {

std::wstring ao_lado(const wchar_t* programa) {
    wchar_t caminho[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, caminho, MAX_PATH);
    std::wstring s(caminho, n);
    return s.substr(0, s.find_last_of(L'\\') + 1) + programa;
}

// The manifest the loader uses for a program: resource 1 of type RT_MANIFEST.
std::string manifesto_de(const std::wstring& programa) {
    const HMODULE m = LoadLibraryExW(programa.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return {};
    std::string texto;
    if (HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (HGLOBAL dados = LoadResource(m, r))
            texto.assign(static_cast<const char*>(LockResource(dados)), SizeofResource(m, r));
    }
    FreeLibrary(m);
    return texto;
}

TEST(ManifestoNoWine, OsDoisProgramasRodamComOsDireitosDoUsuarioNoWindows10E11) {
    for (const wchar_t* programa : {L"veltrim.exe", L"veltrim-relatorio.exe"}) {
        const auto manifesto = manifesto_de(ao_lado(programa));
        SCOPED_TRACE(manifesto);
        ASSERT_FALSE(manifesto.empty());
        for (const char* parte : {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                                  ">PerMonitorV2</dpiAwareness>"}) {
            EXPECT_NE(manifesto.find(parte), std::string::npos) << parte;
        }
        EXPECT_EQ(manifesto.find("activeCodePage"), std::string::npos);
    }
}

}  // namespace
}  // namespace veltrim
