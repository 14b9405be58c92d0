#pragma once
// A frame-by-frame picture animation: puts the frames of m_Sprites on an image one after
// another, m_Interval seconds each, once or in a loop.

#include "app/SpriteImport.h"

namespace Platform {
class Image;
}

namespace App {

class SpriteAnimator : public SpriteImport {
public:
    bool m_Loop = false;      // loop when started by playOnAwake
    bool playOnAwake = false; // start by itself when shown
    Platform::Image* m_Image = nullptr;
    // This engine draws pictures in scenes and interfaces alike with Image, so the second
    // target is an Image too; either may be absent.
    Platform::Image* m_Renderer = nullptr;
    float m_Interval = 0.1f; // seconds per frame

    // (Re)starts from frame 0. Without frames there is nothing to show and nothing runs.
    void Play(bool inLoop);

    // Routines end when a component is disabled, so an animation that starts by itself starts
    // again each time its object is shown: a loading spinner shown a second time still turns.
    void OnEnable() override;
    static void Reflect();

private:
    Platform::Routine Co_Animate(bool loop);
    Platform::RoutineId _running = 0;
};

} // namespace App
