/*
 * Plays frames through one routine per component: Play stops the run before it and then starts a
 * new one, so two runs do not compete for the images.
 */
#include "app/SpriteAnimator.h"

#include "platform/ClassRegistry.h"
#include "platform/Image.h"

namespace App {

void SpriteAnimator::OnEnable() {
    if (playOnAwake) Play(m_Loop);
}

void SpriteAnimator::Play(bool inLoop) {
    if (_running) StopRoutine(_running);
    _running = StartRoutine(Co_Animate(inLoop));
}

Platform::Routine SpriteAnimator::Co_Animate(bool loop) {
    size_t i = 0;
    // The frame list is measured again on each pass. With three frames and no loop, i reaches 3
    // after the third wait and the routine ends.
    while (!m_Sprites.empty()) {
        if (i >= m_Sprites.size()) {
            if (!loop) break;
            i = 0;
        }
        for (Platform::Image* target : {m_Image, m_Renderer})
            if (target) target->sprite = m_Sprites[i];
        co_await Platform::WaitSeconds{m_Interval};
        ++i;
    }
}

void SpriteAnimator::Reflect() {
    Platform::ClassBuilder<SpriteAnimator>("SpriteAnimator", "App.SpriteAnimator")
        .Base<SpriteImport>()
        .Property("m_Loop", &SpriteAnimator::m_Loop)
        .Property("playOnAwake", &SpriteAnimator::playOnAwake)
        .Field("m_Image", &SpriteAnimator::m_Image)
        .Field("m_Renderer", &SpriteAnimator::m_Renderer)
        .Property("m_Interval", &SpriteAnimator::m_Interval);
}

} // namespace App
