// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace veltrim {

// The connectivity and peripheral card, in `pai`: its title and one label per row of `linhas`.
// The caller places it. On the UI thread.
QWidget* criar_cartao_conectividade(QWidget* pai, const std::vector<std::string>& linhas);

}  // namespace veltrim
