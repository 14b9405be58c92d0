#pragma once
// A headless engine for one benchmark: a temporary data folder and the built resources (or a
// resource folder of the benchmark's own).

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/EngineCore.h"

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

private:
    std::string dir_;
    Platform::Core::EngineCore* engine_;
};
