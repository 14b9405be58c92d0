// The scene builder (prefab instances and their overrides included) and the animation-clip
// reader on any JSON: a tree or a list of errors, never a crash. Nothing is attached to the
// engine, so no game code runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/CoreState.h"
#include "platform/core/EngineClasses.h"
#include "shell/GameClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        // Prefabs resolve against two small prefabs of the test tree, so that instances and
        // their overrides are explored too; nothing else is read.
        Platform::Core::Paths().resources = FINDLET_FUZZ_RESOURCES_DIR;
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        return true;
    }();
    (void)registered;
    auto json = Platform::Json::parse(reinterpret_cast<const char*>(data),
                                      reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (json.is_discarded()) return 0;
    std::vector<Platform::SceneError> errors;
    auto tree = Platform::Scene::Build(json, "fuzz", errors);
    if (!tree && errors.empty()) __builtin_trap(); // a failed build always says why
    std::string error;
    Platform::AnimationClip::Parse(json, "fuzz", error);
    return 0;
}
