/*
 * Runs the word-search game manager against a real grid and input while logging what it asks of
 * its collaborators. Level turns rows and placements into level JSON, Start writes that as a
 * resource and launches it, and Drag plays on the grid with pointer events. What follows lands in
 * plain vectors: words.calls, header, errors and ends, which a test compares in order. SetUp must
 * have run before Start or Drag, since both use the pointers it fills in.
 */
#pragma once
// The puzzle core on a fresh engine: the grid prefab under the root, a game manager wired to
// it, and recorders standing in for the in-game header and the word balloons.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "platform/core/EngineClasses.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/CharacterGridItem.h"
#include "puzzle/GameManager.h"
#include "puzzle/HeaderHooks.h"
#include "puzzle/WordList.h"
#include "shell/GameClasses.h"

// The word balloons, reduced to what the stage flow asked of them.
class RecordingWordList : public Vellum::WordSearch::WordList {
public:
    // Calls in the order they came, as text with their arguments: a board of three words with a
    // coin gives "Setup 3 coin", without one "Setup 3".
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("Initialize"); }
    void Setup(const Vellum::WordSearch::Board& board, bool placeCoin) override {
        calls.push_back("Setup " + std::to_string(board.words.size()) + (placeCoin ? " coin" : ""));
    }
    void SetWordFound(const std::u16string& word) override {
        calls.push_back("SetWordFound " + Platform::Utf8::FromUtf16(word));
    }
    void SetAni(ANI ani) override { calls.push_back("SetAni " + std::to_string(int(ani))); }
    void Clear() override { calls.push_back("Clear"); }
};

// A square level file of the given rows (top first) with its words placed as listed:
// {word, row, col, v, h}.
struct Placed {
    std::string word;
    int row, col, v, h;
};
// Words and placements are written as given, duplicates included, and are not checked against the
// letters in the rows.
inline std::string Level(const std::vector<std::string>& rows, const std::vector<Placed>& placed,
                         const std::string& extra = "") {
    Platform::Json j;
    j["rows"] = rows.size();
    // Columns are counted in UTF-16 units of the first row, not bytes: "ÉTÉ" is 5 bytes in UTF-8
    // but 3 columns. No rows gives 0.
    j["cols"] = rows.empty() ? 0 : Platform::Utf8::ToUtf16(rows[0]).size();
    j["words"] = Platform::Json::array();
    j["boardCharacters"] = Platform::Json::array();
    j["wordPlacements"] = Platform::Json::array();
    for (auto& p : placed) {
        j["words"].push_back(p.word);
        j["wordPlacements"].push_back(
            {{"word", p.word}, {"row", p.row}, {"col", p.col}, {"v", p.v}, {"h", p.h}});
    }
    for (auto& row : rows) {
        Platform::Json cells = Platform::Json::array();
        // One cell per UTF-16 unit, so each letter must fit in a single unit.
        for (char16_t c : Platform::Utf8::ToUtf16(row))
            cells.push_back(Platform::Utf8::FromUtf16(std::u16string(1, c)));
        j["boardCharacters"].push_back(cells);
    }
    std::string text = j.dump();
    // Splices raw JSON members in before the closing brace: extra "\"a\":1" turns {...} into
    // {...,"a":1}. It must come without braces or a leading comma.
    if (!extra.empty()) text.insert(text.size() - 1, "," + extra);
    return text;
}

class PuzzleFixture : public EngineFixture {
protected:
    using Board = Vellum::WordSearch::Board;
    using GameManager = Vellum::WordSearch::GameManager;
    using CharacterGrid = Vellum::WordSearch::CharacterGrid;
    using Position = Vellum::WordSearch::Position;

    void SetUp() override {
        EngineFixture::SetUp();
        // The content must be copied before Scene::Load below asks for the grid.
        for (const char* file : {"scenes/ingame/CharacterGrid.json", "anim/fx_hint.json"})
            CopyContent(file);
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        // Added before the scene loads, so errors logged during loading are collected too.
        logHandler = Platform::Log::AddHandler(
            [this](Platform::LogType type, const std::string& text, const std::string&) {
                if (type == Platform::LogType::Error) errors.push_back(text);
            });
        RecordHeader();

        std::vector<Platform::SceneError> sceneErrors;
        Platform::Node* gridNode =
            Platform::Scene::Load("scenes/ingame/CharacterGrid", sceneErrors);
        // Non-fatal, so every scene error is reported before the null check ends the set-up.
        for (auto& e : sceneErrors)
            ADD_FAILURE() << e.ToString();
        ASSERT_NE(gridNode, nullptr);
        grid = gridNode->GetComponent<CharacterGrid>();

        // The manager is wired while its node is still detached, so it joins the tree with its
        // grid and word list already set. It keeps a plain pointer to words, which the fixture
        // owns.
        auto holder = std::make_unique<Platform::Node>("GameManager");
        gm = holder->AddComponent<GameManager>();
        gm->characterGrid = grid;
        gm->wordList = &words;
        Platform::Engine::Root()->AddChild(std::move(holder));
        engine->LayoutNow();
    }

    void TearDown() override {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        Platform::Log::RemoveHandler(logHandler);
        EngineFixture::TearDown();
    }

    void CopyContent(const std::string& path) {
        std::ifstream in(std::string(FINDLET_TEST_SOURCE_DIR) + "/content/" + path,
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        WriteResource(path, text.str());
    }

    // The hooks are static, so each set-up points them at the current fixture's own vectors.
    void RecordHeader() {
        using Hooks = Vellum::WordSearch::HeaderHooks;
        Hooks::ResetStageCoins = [this] { header.push_back("ResetStageCoins"); };
        Hooks::SetStage = [this](int size, const std::string& fn, int stg) {
            header.push_back("SetStage " + std::to_string(size) + " " + fn + " " +
                             std::to_string(stg));
        };
        Hooks::RefreshText = [this] { header.push_back("RefreshText"); };
        Hooks::StartTimer = [this](std::function<void()> onExpired, int limit) {
            header.push_back("StartTimer " + std::to_string(limit));
            // No clock runs here: time expires only when a test calls the stored callback.
            timerExpiry = std::move(onExpired);
        };
        Hooks::SetAnswerCnt = [this](int cur, int total) {
            header.push_back("SetAnswerCnt " + std::to_string(cur) + "/" + std::to_string(total));
        };
        Hooks::ShowResultFX = [this](bool ok) {
            header.push_back(ok ? "Result ok" : "Result fail");
        };
        Hooks::SetHintMode = [this](bool on) {
            header.push_back(on ? "HintMode on" : "HintMode off");
        };
    }

    // Writes the level and starts it as the stage flow would.
    bool Start(const std::string& levelText, bool missionDone = false, int size = 4) {
        WriteResource("text/level/level_test.json", levelText);
        return gm->StartLevel("text/level/level_test", size, 2, 1, missionDone, 60, 0, true,
                              [this](bool mission, int day, int stage) {
                                  ends.push_back({mission, day, stage});
                              });
    }

    Platform::Vec2 Centre(int row, int col) { return grid->CellScreenCenter({row, col}); }

    // A drag through the engine's input, cell to cell, one frame per step.
    void Drag(std::vector<Position> cells) {
        engine->PointerDown(0, Centre(cells[0].row, cells[0].col));
        Frames(1);
        for (size_t i = 1; i < cells.size(); ++i) {
            engine->PointerMove(0, Centre(cells[i].row, cells[i].col));
            Frames(1);
        }
        engine->PointerUp(0, Centre(cells.back().row, cells.back().col));
        Frames(1);
    }

    struct End {
        bool mission;
        int day, stage;
    };
    CharacterGrid* grid = nullptr;
    GameManager* gm = nullptr;
    RecordingWordList words;
    std::vector<std::string> header;
    std::vector<std::string> errors;
    std::vector<End> ends;
    std::function<void()> timerExpiry;
    int logHandler = 0;
};
