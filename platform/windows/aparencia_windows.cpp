// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/aparencia.h"

namespace veltrim {

// Windows' own fonts come first. Where they are missing (Wine has none of them), Qt would take
// any installed family that has a character, in alphabetical order, and so could reach a colour
// font that the system cannot draw (Wine draws no colour bitmap font: it sizes its glyphs absurdly
// and crashes Qt); the free DejaVu Sans and Symbola stand in before that can happen.
// Windows names its semibold face as a family of its own, which the card titles ask for.
// The Fusion style draws the progress bar itself: the system's style, drawn through the theme
// engine, leaves a black block under Wine.
Aparencia aparencia_do_sistema() {
    return {"Segoe UI Emoji",
            "Segoe UI Semibold",
            {"Segoe UI Emoji", "Segoe UI Symbol", "DejaVu Sans", "Symbola"},
            {"Segoe UI Symbol", "Symbola"},
            "Fusion"};
}

}  // namespace veltrim
