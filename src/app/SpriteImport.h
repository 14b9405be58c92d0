#pragma once
// An ordered list of pictures (resource paths such as "art/coin_0") with their names, for the
// components that show them one after another.

#include <string>
#include <vector>

#include "platform/Component.h"

namespace App {

class SpriteImport : public Platform::Behaviour {
public:
    std::vector<std::string> m_Sprites; // frames, in order
    std::vector<std::string> m_Names;   // the name of each frame, same index

    static void Reflect();
};

} // namespace App
