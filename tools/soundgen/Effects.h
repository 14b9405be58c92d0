#pragma once
// The one-shot effects: each a short recipe of tone and noise layers with their own pitch
// glides and envelopes, levelled to its own peak.

#include "Synth.h"

#include <vector>

namespace SoundGen {

std::vector<Clip> RenderEffects();

} // namespace SoundGen
