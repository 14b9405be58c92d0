#pragma once
// The looping music: each piece is a chord progression with bass, accompaniment and a melody,
// rendered into a whole number of bars whose last notes ring on into the first.

#include "Synth.h"

#include <vector>

namespace SoundGen {

std::vector<Clip> RenderMusic();

} // namespace SoundGen
