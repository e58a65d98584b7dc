// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/pagina_de_codigo_windows.h"

#include <gtest/gtest.h>

namespace veltrim::windows_os {
namespace {

struct Caso {
    unsigned pagina;
    std::string bytes;
    std::string utf8;
};

TEST(TextoDaPaginaDeCodigo, DecodificaAPaginaDoConsole) {
    const Caso casos[] = {
        {850, "Informa\x87\xC6o", "Informação"},
        {850, "Dispositivo \x90 s\xA2", "Dispositivo É só"},
        {437, "\x87\xA0\x82", "çáé"},
        {1252, "Informa\xE7\xE3o", "Informação"},
        {65001, "Informação ✅", "Informação ✅"},
        {65001,
         "a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {932, "\x82\xA0", "あ"},
        {850, "linha 1\r\nlinha 2\r\n", "linha 1\r\nlinha 2\r\n"},
        {850, "", ""},
        // A page the system does not know: the bytes are read as UTF-8.
        {12345, "ção", "ção"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(texto_da_pagina_de_codigo(c.bytes, c.pagina), c.utf8)
            << "página " << c.pagina << ": " << c.bytes;
    }
}

}  // namespace
}  // namespace veltrim::windows_os
