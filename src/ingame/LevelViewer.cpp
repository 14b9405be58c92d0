/*
 * Puts one level file on the in-game screen. A request that comes before the player record is
 * initialised waits in a single slot until OpenPending takes it out; a later one goes straight to
 * StartNow. There the grid size is settled, the screen made visible and the mission looked up by
 * size, and the game manager gets the result with a callback that logs the outcome.
 */
#include "ingame/LevelViewer.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <vector>

#include "app/LXSoundManager.h"
#include "data/Mission.h"
#include "data/ServerStatic.h"
#include "ingame/MetaGameHooks.h"
#include "ingame/UIController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/ScriptCommands.h"
#include "player/LXUser.h"
#include "puzzle/Board.h"
#include "puzzle/GameManager.h"

namespace InGame {

namespace {

struct Request {
    std::string path;
    int size = 0;
};
// Holds one request at most: a second Open before start-up is done replaces the first.
std::optional<Request> pending;

// The in-game screen is built with the scene but stays hidden until a stage opens on it.
UIController* FindScreen() {
    std::vector<UIController*> found;
    if (Platform::Node* root = Platform::Engine::Root()) root->GetComponentsInChildren(found, true);
    return found.empty() ? nullptr : found.front();
}

// A file named otherwise says its size by its rows; 0 when it cannot be read.
int RowsOf(const std::string& resourcePath) {
    auto text = Platform::Resources::LoadText(resourcePath);
    std::string fault;
    auto board = text ? Vellum::WordSearch::Board::Parse(*text, fault) : std::nullopt;
    return board ? board->rows : 0;
}

// Walks up to the root, so that no ancestor of the node is left inactive.
void ShowUpTo(Platform::Node* node) {
    for (; node; node = node->parent())
        node->SetActive(true);
}

} // namespace

std::string LevelViewer::StageNameOf(const std::string& resourcePath) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name is
    // kept whole.
    std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    constexpr std::string_view kPrefix = "level_";
    if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
    return name;
}

int LevelViewer::SizeOf(const std::string& resourcePath) {
    std::string name = StageNameOf(resourcePath);
    int size = 0;
    // Only the number before the first "x" counts: "8x8_3" stops at the "x" with 8. A name that
    // ends after its digits gives 0, and the end test must come before *end is read. "7x7_1" also
    // gives 0, as 7 is not in kSizes.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), size);
    bool square = ec == std::errc() && end != name.data() + name.size() && *end == 'x';
    return square && std::find(std::begin(kSizes), std::end(kSizes), size) != std::end(kSizes)
               ? size
               : 0;
}

bool LevelViewer::Open(const std::string& resourcePath, int size) {
    if (!FindScreen()) {
        Platform::Log::Error("[LevelViewer] the scene has no in-game screen");
        return false;
    }
    // True here means that the request was accepted; the level itself opens later, through
    // OpenPending.
    if (!LXUser::IsInitialize()) {
        pending = Request{resourcePath, size};
        return true;
    }
    return StartNow(resourcePath, size);
}

bool LevelViewer::OpenPending() {
    if (!pending) return false;
    // The slot is emptied before the start, so a start that fails is not tried again and IsPending
    // turns false either way.
    Request request = std::move(*pending);
    pending.reset();
    return StartNow(request.path, request.size);
}

bool LevelViewer::IsPending() {
    return pending.has_value();
}

void LevelViewer::RegisterCommand() {
    using Platform::ScriptCommands;
    using Platform::ScriptError;
    using P = ScriptCommands::Param;
    ScriptCommands::AddCommand("level",
                               {"level RESOURCE SIZE",
                                {P::Word("RESOURCE"), P::Whole("SIZE", 1)},
                                {},
                                ScriptCommands::kStart},
                               [](const ScriptCommands::Args& args, Platform::ScriptHost& host) {
                                   int size = args.Int(1);
                                   if (!Open(args[0], size))
                                       throw ScriptError("the scene has no in-game screen");
                                   // Start-up may still be loading the tables: the level opens when
                                   // it is done.
                                   constexpr int kStartFrames = 600;
                                   // Frames run one at a time, so the wait ends as soon as the
                                   // slot is empty.
                                   for (int i = 0; i < kStartFrames && IsPending(); ++i)
                                       host.RunFrames(1);
                                   if (IsPending())
                                       throw ScriptError(
                                           "start-up did not finish; the level did not open");
                                   host.RunFrames(1);
                               });
}

bool LevelViewer::StartNow(const std::string& resourcePath, int size) {
    UIController* screen = FindScreen();
    if (!screen) return false;
    // A size of 0 falls through two sources, the file name and then the row count of the parsed
    // board. If neither helps it stays 0.
    if (size == 0) size = SizeOf(resourcePath);
    if (size == 0) size = RowsOf(resourcePath);
    MetaGameHooks::HideTitle(); // the level viewer takes the screen
    ShowUpTo(screen->node());
    App::SoundManager::PlayBGM(App::LXSoundManager::BGM_play);
    LXUser::StageName = StageNameOf(resourcePath);

    // The stage of this size in a day, with that stage's mission, as a replay plays it.
    auto slot = std::find(std::begin(kSizes), std::end(kSizes), size);
    // Size 8 sits at index 2, so the stage is 2 and the mission row is 3, which is
    // Mission::ID::size_8x8. A size outside kSizes plays as stage 0 with mission row 1.
    int stage = slot == std::end(kSizes) ? 0 : int(slot - std::begin(kSizes));
    using Server::Static::Mission;
    const Mission* mission = ServerStatic::Get<Mission>(stage + 1);
    // Without a mission row the stage still runs, with 60 seconds and no coins.
    int time = mission ? mission->time : 60;
    int reward = mission ? mission->reward : 0;

    auto* manager = Vellum::WordSearch::GameManager::Instance();
    if (!manager) {
        Platform::Log::Error("[LevelViewer] the in-game screen has no game manager");
        return false;
    }
    // The callback keeps its own copy, because StageName is shared and may name another level by
    // the time this one is cleared.
    std::string name = LXUser::StageName;
    // A broken file is reported by the game manager; the screen stays open and empty.
    manager->StartLevel(resourcePath, size, 0, stage, false, time, reward, true,
                        [name](bool isMissionComplete, int, int) {
                            Platform::Log::Info("[LevelViewer] " + name + " cleared, mission " +
                                                (isMissionComplete ? "complete" : "failed"));
                        });
    return true;
}

} // namespace InGame
