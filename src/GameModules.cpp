/*
 * Registers the classes and commands of the engine, its services and the game, then loads the
 * first scene and marks it loaded in the engine core.
 */
#include "GameModules.h"

#include "platform/Scene.h"
#include "platform/core/EngineClasses.h"
#include "platform/core/EngineCore.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ServiceCommands.h"
#include "shell/GameClasses.h"

void RegisterModules() {
    Platform::RegisterEngineClasses();
    Platform::Services::RegisterServiceCommands();
    RegisterGameClasses();
    Platform::Services::AdSimulator::RegisterCommands();
}

bool LoadFirstScene(std::vector<std::string>& errors) {
    std::vector<Platform::SceneError> sceneErrors;
    Platform::Node* scene = Platform::Scene::Load(kFirstScene, sceneErrors);
    for (auto& e : sceneErrors)
        errors.push_back(e.ToString());
    if (!scene && errors.empty())
        errors.push_back(std::string(kFirstScene) + ": the scene did not load");
    // A scene that came back with errors is refused too, and so is a call whose list already held
    // an entry.
    if (!errors.empty()) return false;
    Platform::Core::EngineCore::Get()->MarkSceneLoaded();
    return true;
}
