#pragma once
// The engine fixture on a resource folder of the test's own files (scenes, clips), with scene
// loading and pointer helpers in reference units.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Scene.h"
#include "platform/core/EngineCore.h"

class SceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseOwnResources();
    }

    // Loads under the engine root and fails the test on any error.
    Platform::Node* LoadScene(const std::string& name) {
        std::vector<Platform::SceneError> errors;
        Platform::Node* n = Platform::Scene::Load(name, errors);
        for (auto& e : errors)
            ADD_FAILURE() << e.ToString();
        engine->LayoutNow();
        return n;
    }

    void Tap(Platform::Vec2 at) {
        engine->PointerDown(0, at);
        engine->PointerUp(0, at);
        Frames(1);
    }
};
