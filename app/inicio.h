// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace veltrim {

// Start-up and the event loop; returns the process's exit status.
int executar(QApplication& app);

}  // namespace veltrim
