/*
 * Registers the letter cell component with its label as the only reflected field; Row, Col and
 * IsHighlighted are plain runtime state.
 */
#include "puzzle/CharacterGridItem.h"

#include "platform/ClassRegistry.h"
#include "platform/Text.h"

namespace Vellum::WordSearch {

void CharacterGridItem::Reflect() {
    Platform::ClassBuilder<CharacterGridItem>("CharacterGridItem",
                                              "Vellum.WordSearch.CharacterGridItem")
        .Field("characterText", &CharacterGridItem::characterText);
}

} // namespace Vellum::WordSearch
