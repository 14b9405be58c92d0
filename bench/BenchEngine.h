#pragma once
// A headless engine for one benchmark: a temporary data folder and the built resources (or a
// resource folder of the benchmark's own).

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Scene.h"
#include "platform/core/EngineClasses.h"
#include "platform/core/EngineCore.h"
#include "shell/GameClasses.h"

class BenchEngine {
public:
    explicit BenchEngine(std::string resourcesDir = FINDLET_BENCH_RESOURCES_DIR) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "findlet-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        Platform::Core::EngineConfig config;
        config.resourcesDir = std::move(resourcesDir);
        config.dataDir = dir_;
        config.headless = true;
        engine_ = &Platform::Core::EngineCore::Create(config);
    }
    ~BenchEngine() {
        Platform::Core::EngineCore::Destroy();
        std::filesystem::remove_all(dir_);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    Platform::Core::EngineCore& operator*() { return *engine_; }
    Platform::Core::EngineCore* operator->() { return engine_; }

    // The game's first scene, as the application starts it; null when it does not load.
    Platform::Node* LoadGame() {
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<Platform::SceneError> errors;
        return Platform::Scene::Load("scenes/Game", errors);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0 / 60);
    }

private:
    std::string dir_;
    Platform::Core::EngineCore* engine_;
};
