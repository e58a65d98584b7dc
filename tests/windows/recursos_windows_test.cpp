// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/recursos.h"
#include "platform/programa.h"

namespace veltrim {
namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& caminho) {
    const auto texto = caminho.u8string();
    return {texto.begin(), texto.end()};
}

// The program's package unpacks beside the executable, resources and SMART tool included.
TEST(RecursosNoWindows, APastaDoExecutavelEhADosRecursos) {
    const auto pasta = pasta_do_executavel();
    ASSERT_FALSE(pasta.empty());
    EXPECT_EQ(pasta_de_recursos(pasta), pasta);
    EXPECT_EQ(resource_path("logo.ico"), utf8(pasta / "logo.ico"));
    EXPECT_EQ(resource_path("ícone.png"), utf8(pasta / u8"ícone.png"));
}

// Windows has no SMART tool of its own: the path is where the program's copy belongs, so a
// missing tool is reported under it, never looked for in the current folder.
TEST(RecursosNoWindows, SmartctlSempreNaPastaDoPrograma) {
    const fs::path pasta = L"C:\\Usu\u00e1rios\\Jo\u00e3o\\Veltrim";
    EXPECT_EQ(caminho_do_smartctl(pasta), "C:\\Usuários\\João\\Veltrim\\smartctl.exe");
}

}  // namespace
}  // namespace veltrim
