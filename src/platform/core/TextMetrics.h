#pragma once
// Text measurement for the layout pass: the frontend's measurer when one is installed, else a
// rough estimate from the font size and the characters, so that layout still works headless.

#include "platform/Text.h"

namespace Platform::Core {

// wrapWidth <= 0 (or a label that does not wrap): one line per line break.
Vec2 MeasureText(const Text& text, float wrapWidth);

} // namespace Platform::Core
