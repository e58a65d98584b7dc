// SPDX-License-Identifier: GPL-3.0-or-later
// The program takes no command line, but Qt reads options of its own from the arguments that it
// is handed (-reverse, -stylesheet, -qwindowtitle, -platform, ...): it is handed the program's
// name alone, so the window starts the same whatever the program was started with.
#pragma once

namespace veltrim {

class ArgumentosDoQt {
  public:
    // main's arguments, of which the first, the program's name, may be missing.
    ArgumentosDoQt(int argc, char** argv);
    ArgumentosDoQt(const ArgumentosDoQt&) = delete;
    ArgumentosDoQt& operator=(const ArgumentosDoQt&) = delete;

    // For QApplication, which keeps both for as long as it lives.
    int& argc() { return argc_; }
    char** argv() { return argv_; }

  private:
    int argc_ = 1;
    char* argv_[2];
};

}  // namespace veltrim
