// A session in the window, written down as a script and replayed headless: SDL events go through
// the desktop frontend's event translation into the engine, the recorder writes what the input
// step routes, and the headless driver plays the script to the same outcome.
#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "EngineFixture.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/core/InputRouter.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SessionRecorder.h"

using namespace Platform;

namespace {

// Notes what reaches the game: clicks on its button, the back key and focus changes.
struct SessionProbe : Behaviour {
    static inline std::vector<std::string> journal;
    void OnPlay() { journal.push_back("play"); }
    void Update() override {
        if (Input::GetKeyDown(Key::Back)) journal.push_back("back");
    }
    void OnApplicationFocus(bool focus) override {
        journal.push_back(focus ? "focus gained" : "focus lost");
    }
    static void Reflect() {
        ClassBuilder<SessionProbe>("SessionProbe", "Test.SessionProbe")
            .Base<Behaviour>()
            .Handler("OnPlay", &SessionProbe::OnPlay);
    }
};

// A button in the upper half; a drag that leaves it cancels the click.
const char* kScene = R"({
  "name": "Screen", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
  "components": [{"type": "SessionProbe"}],
  "children": [
    {"name": "Play", "pos": [0, 100], "size": [200, 80], "onClick": "SessionProbe.OnPlay",
     "components": [{"type": "Image"}, {"type": "Button"}]}
  ]
})";

bool BuildScene(std::vector<std::string>& errors) {
    std::vector<SceneError> sceneErrors;
    auto tree = Scene::Build(Json::parse(kScene), "scenes/Session", sceneErrors);
    for (auto& e : sceneErrors)
        errors.push_back(e.ToString());
    if (!tree) return false;
    Engine::Root()->AddChild(std::move(tree));
    return true;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// One notch of the wheel turned away from the player, the mouse at window pixel (x, y).
SDL_Event Wheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

SDL_Event Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

SDL_Event Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

class SessionRecorderTest : public EngineFixture {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        EngineFixture::SetUp();
        SessionProbe::Reflect();
        SessionProbe::journal.clear();
        recording = dataDir + "/session.txt";
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SDL_Quit();
    }

    // One window frame of dt seconds: SDL's queue through the desktop translation, then the
    // engine, as the window's loop runs them.
    void WindowFrame(Sdl::SdlEventRouter& router, double dt) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            router.Handle(event);
        engine->Frame(dt);
    }

    std::string recording;
};

TEST_F(SessionRecorderTest, AWindowSessionReplaysHeadlessToTheSameOutcome) {
    std::vector<std::string> errors;
    ASSERT_TRUE(BuildScene(errors)) << errors.front();
    Sdl::SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(recording, error)) << error;
    recorder.Begin(7);
    engine->input().SetObserver([&recorder](const Core::InputEvent& e) { recorder.Record(e); });
    // A high-DPI window: 360 x 640 window pixels over 720 x 1280 drawable pixels.
    Sdl::SdlEventRouter router(*engine, nullptr, nullptr);
    router.SetScreen({720, 1280}, {360, 640});

    // The window's frames are not all 1/60 s; the script keeps the times all the same.
    struct Step {
        std::vector<SDL_Event> events;
        int frames;
        double dt;
    };
    const Step session[] = {
        {{}, 5, 1.0 / 60},
        {{Mouse(SDL_MOUSEBUTTONDOWN, 180, 270)}, 3, 1.0 / 30}, // the button's centre
        {{Mouse(SDL_MOUSEBUTTONUP, 181, 271)}, 10, 1.0 / 60},  // a click
        {{Mouse(SDL_MOUSEBUTTONDOWN, 180, 270), Mouse(SDL_MOUSEMOTION, 180, 400)}, 2, 1.0 / 60},
        {{Mouse(SDL_MOUSEBUTTONUP, 180, 400)}, 4, 1.0 / 60}, // released off the button
        {{Wheel(180, 270)}, 2, 1.0 / 60},
        {{Escape()}, 6, 1.0 / 45},
        {{Focus(false)}, 30, 1.0 / 60},
        {{Focus(true), Mouse(SDL_MOUSEBUTTONDOWN, 180, 270), Mouse(SDL_MOUSEBUTTONUP, 180, 270)},
         8,
         1.0 / 60},
    };
    for (const Step& step : session) {
        for (SDL_Event e : step.events)
            SDL_PushEvent(&e);
        for (int i = 0; i < step.frames; ++i)
            WindowFrame(router, step.dt);
    }
    recorder.End();
    const std::vector<std::string> window = SessionProbe::journal;
    ASSERT_EQ(window,
              (std::vector<std::string>{"play", "back", "focus lost", "focus gained", "play"}));

    std::ifstream file(recording);
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    // Positions in reference units, waits in seconds; the head says how to replay it.
    EXPECT_EQ(script.rfind("# A session recorded in the window. Replay: findlet --headless", 0), 0u)
        << script;
    EXPECT_NE(script.find("--seed 7"), std::string::npos);
    EXPECT_NE(script.find("\nclock 2026-12-23 10:00:00\nstart\nwait 0.0833\n"
                          "touch down 0 360 540\nwait 0.0833\ntouch up 0 362 542\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("touch move 0 360 800\n"), std::string::npos) << script;
    // Turned away from the player, the wheel shows what lies further up.
    EXPECT_NE(script.find("\nwheel 360 540 -80\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nkey back\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nfocus lost\n"), std::string::npos) << script;
    EXPECT_EQ(script.substr(script.size() - 5), "quit\n") << script;

    // The replay: a fresh engine under the headless driver, on the same scene.
    Platform::Core::EngineCore::Destroy();
    SessionProbe::journal.clear();
    Headless::HeadlessOptions options;
    options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
    options.start = BuildScene;
    std::ostringstream out, err;
    std::istringstream in(script);
    int status;
    {
        Headless::HeadlessDriver driver(options, out, err);
        status = driver.Run(in, "session");
    }
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(SessionProbe::journal, window) << script;
    StartEngine(); // for the fixture's tear-down
}

TEST_F(SessionRecorderTest, ARecordingIsWrittenOnlyToARegularFile) {
    Sdl::SessionRecorder recorder;
    std::string error;
    std::filesystem::create_directory(dataDir + "/folder");
    std::filesystem::create_symlink(dataDir + "/target.txt", dataDir + "/link.txt");
    for (const std::string& path : {dataDir + "/folder", dataDir + "/link.txt",
                                    std::string("/dev/null"), dataDir + "/missing/x.txt"}) {
        EXPECT_FALSE(recorder.Open(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/target.txt")) << "written through the link";
}

} // namespace
