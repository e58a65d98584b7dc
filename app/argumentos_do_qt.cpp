// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/argumentos_do_qt.h"

namespace veltrim {

namespace {

char NOME_DO_PROGRAMA[] = "veltrim";

}  // namespace

ArgumentosDoQt::ArgumentosDoQt(int argc, char** argv)
    : argv_{argc > 0 && argv[0] ? argv[0] : NOME_DO_PROGRAMA, nullptr} {}

}  // namespace veltrim
