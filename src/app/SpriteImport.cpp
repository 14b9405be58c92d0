/*
 * Describes the frame list and its names to the class registry, with the engine's behaviour as
 * base.
 */
#include "app/SpriteImport.h"

#include "platform/ClassRegistry.h"

namespace App {

void SpriteImport::Reflect() {
    Platform::ClassBuilder<SpriteImport>("SpriteImport", "App.SpriteImport")
        .Base<Platform::Behaviour>()
        .Property("m_Sprites", &SpriteImport::m_Sprites)
        .Property("m_Names", &SpriteImport::m_Names);
}

} // namespace App
