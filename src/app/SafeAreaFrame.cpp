/*
 * Fits a node to the safe area by centring it there and scaling it evenly, recomputed on every
 * Apply.
 */
#include "app/SafeAreaFrame.h"

#include <algorithm>

#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace App {

float SafeAreaFrame::Scale() const {
    Platform::Rect safe = Platform::Engine::SafeArea();
    // A size not yet known, or zero, would give a useless or undefined ratio, so the scale stays
    // 1.
    if (designSize.x <= 0 || designSize.y <= 0 || safe.w <= 0 || safe.h <= 0) return 1;
    return std::min({1.0f, safe.w / designSize.x, safe.h / designSize.y});
}

void SafeAreaFrame::Apply() {
    Platform::Node* n = node();
    if (!n) return;
    Platform::Rect safe = Platform::Engine::SafeArea();
    Platform::Vec2 canvas = Platform::Engine::CanvasSize();
    float scale = Scale();
    // Centred on the safe area and, once scaled, exactly as large as it.
    n->anchorMin = n->anchorMax = n->pivot = {0.5f, 0.5f};
    n->anchoredPosition = {safe.x + safe.w / 2 - canvas.x / 2, safe.y + safe.h / 2 - canvas.y / 2};
    // Dividing by the scale cancels it on screen: a 720x960 safe area with a 720x1280 design gives
    // scale 0.75 and size 960x1280, drawn as 720x960.
    n->sizeDelta = {safe.w / scale, safe.h / scale};
    n->localScale = {scale, scale};
}

void SafeAreaFrame::Reflect() {
    Platform::ClassBuilder<SafeAreaFrame>("SafeAreaFrame", "App.SafeAreaFrame")
        .Base<Platform::Behaviour>()
        .Property("designSize", &SafeAreaFrame::designSize);
}

} // namespace App
