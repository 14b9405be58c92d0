// The headless driver on a small scene of its own: taps, field prints, the recorders, the
// virtual clock, script errors, and the device settings file.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/ScriptCommands.h"
#include "platform/Text.h"
#include "platform/headless/HeadlessDriver.h"

using namespace Platform;
using Platform::Core::FrontendSettings;
using Platform::Headless::HeadlessDriver;
using Platform::Headless::HeadlessOptions;

namespace {

// Plays short scripts through the headless driver on the inline scene below and checks the exit
// status, the printed answers and the error text. The scene binds its nodes to this behaviour's
// fields and wires the button to its handler, so Reflect must have registered the class before a
// scene is built. RunScript builds the scene when the script reaches its start line, applies a
// test's tweak, and returns what the driver wrote. The press counter and the hook are static and
// shared by all runs of a test, so the fixture resets them around each test. The last tests use
// the driver or the settings parser directly.
struct FieldOwner : Behaviour {
    Text* m_Label = nullptr;
    std::vector<Node*> m_Items;
    // Static, so a test can count presses without getting hold of the instance that the scene
    // creates. It adds up over several runs within one test.
    static inline int presses = 0;
    static inline std::function<void()> onPress;
    void OnPress() {
        // Counted before the hook runs, so the press is on record whatever the hook does to the
        // scene.
        ++presses;
        // The hook is empty in most runs, and calling an empty std::function throws.
        if (onPress) onPress();
    }
    static void Reflect() {
        // The short and the full name both matter: the scene binds fields by the short one and
        // wires the click by the full one, and scripts use either. The field and handler strings
        // must match the scene text exactly.
        ClassBuilder<FieldOwner>("FieldOwner", "Test.FieldOwner")
            .Base<Behaviour>()
            .Field("m_Label", &FieldOwner::m_Label)
            .Field("m_Items", &FieldOwner::m_Items)
            .Handler("OnPress", &FieldOwner::OnPress);
    }
};

// A button with a label in the upper half, a translucent item, and a cover that tweaks can
// switch on over the button.
const char* kScene = R"({
  "name": "Screen", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
  "components": [{"type": "FieldOwner"}],
  "children": [
    {"name": "Play", "pos": [0, 100], "size": [200, 80], "onClick": "Test.FieldOwner.OnPress",
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "bind": "FieldOwner.m_Label",
                   "components": [{"type": "Text", "text": "Play"}]}]},
    {"name": "Item", "bind": "FieldOwner.m_Items[0]", "pos": [-100, -200], "size": [50, 20],
     "scale": [2, 1], "components": [{"type": "CanvasGroup", "alpha": 0.5},
                                     {"type": "Image", "color": "#FF000080"}]},
    {"name": "Cover", "active": false, "pos": [0, 100], "size": [400, 400],
     "components": [{"type": "Image"}]}
  ]
})";

// What one run left behind. Status is 0 when the whole script ran and 2 when a line or the scene
// stopped it; answers go to out and complaints to err.
struct Outcome {
    int status = 0;
    std::string out, err;
};

class HeadlessDriverTest : public ::testing::Test {
protected:
    // Reflect runs again for each test in the process, so registering the same class repeatedly
    // has to be accepted.
    void SetUp() override {
        FieldOwner::Reflect();
        FieldOwner::presses = 0;
        FieldOwner::onPress = nullptr;
    }
    // Runs even after a failed assertion, so no hook outlives the test that set it.
    void TearDown() override { FieldOwner::onPress = nullptr; }

    // Runs a script on the test scene; tweak adjusts the scene once it is built.
    Outcome RunScript(const std::string& script, std::function<void(Node&)> tweak = {},
                      HeadlessOptions options = {}) {
        // The folder and the start hook are overwritten here on the function's own copy, so a
        // caller's options can only vary the other settings.
        options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
        // Called when the script runs its start command, not when the driver is made; a script
        // without start has no scene. The tweak is captured by copy because the hook is stored in
        // the options.
        options.start = [tweak](std::vector<std::string>& errors) {
            std::vector<SceneError> sceneErrors;
            auto tree = Scene::Build(Json::parse(kScene), "scenes/Test", sceneErrors);
            // Scene errors are passed on even when a tree was built, so a partly bad scene does
            // not go unnoticed.
            for (auto& e : sceneErrors)
                errors.push_back(e.ToString());
            // Returning false makes the start command fail, which ends the run with status 2.
            if (!tree) return false;
            // The root takes ownership and the local tree pointer is empty afterwards, so the
            // tweak has to go through the returned pointer.
            Node* screen = Engine::Root()->AddChild(std::move(tree));
            // Runs after the tree hangs under the live root but still inside start, so what it
            // plays, logs or opens is already recorded for the script's prints.
            if (tweak) tweak(*screen);
            return true;
        };
        std::ostringstream out, err;
        std::istringstream in(script);
        Outcome run;
        {
            // The inner scope destroys the driver before the streams are read, so anything it
            // writes while closing is included. The streams are declared outside because the
            // driver writes to them for its whole life.
            HeadlessDriver driver(options, out, err);
            // The second argument names the script in messages, which is where the "test:2: "
            // prefix comes from.
            run.status = driver.Run(in, "test");
        }
        run.out = out.str();
        run.err = err.str();
        return run;
    }
};

// Start runs one frame and the tap two more, so the frame count ends at 3.
TEST_F(HeadlessDriverTest, TapPressesTheWiredButtonAndRunsTwoFrames) {
    // The scene writes the class with its namespace; the script may leave it off.
    Outcome run = RunScript("start\ntap FieldOwner.OnPress\nprint static Time.frameCount\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FieldOwner::presses, 1);
    // The whole output is compared, which also shows that neither start nor tap prints an answer
    // of its own.
    EXPECT_EQ(run.out, "{\"path\":\"Time.frameCount\",\"value\":3}\n");
}

// Each case spoils the scene in one way and expects the tap to fail with a reason that tells the
// cases apart, without the handler being called.
TEST_F(HeadlessDriverTest, TapFailsWhenTheButtonCannotBeReached) {
    struct Case {
        const char* name;
        const char* handler;
        std::function<void(Node&)> tweak;
        const char* reason;
    };
    // The cover shares the button's centre. The reported point (360, 540) counts y downwards: the
    // screen centre is (360, 640) and the button sits 100 above it. The last case leaves the scene
    // alone and asks for a handler that nothing is wired to, which gets a different message from a
    // button that exists but is hidden.
    const Case cases[] = {
        {"covered", "FieldOwner.OnPress", [](Node& s) { s.Find("Cover")->SetActive(true); },
         "is covered at (360.0, 540.0) by Screen/Cover"},
        {"hidden", "FieldOwner.OnPress", [](Node& s) { s.Find("Play")->SetActive(false); },
         "no visible, interactable button is wired to FieldOwner.OnPress (1 hidden or disabled)"},
        {"transparent", "FieldOwner.OnPress",
         [](Node& s) { s.Find("Play")->AddComponent<CanvasGroup>()->alpha = 0; },
         "no visible, interactable button"},
        {"not interactable", "FieldOwner.OnPress",
         [](Node& s) { s.Find("Play")->GetComponent<Button>()->interactable = false; },
         "no visible, interactable button"},
        {"no such handler", "FieldOwner.OnOther", {}, "no button is wired to FieldOwner.OnOther"},
    };
    for (const Case& c : cases) {
        Outcome run = RunScript("start\ntap " + std::string(c.handler) + "\n", c.tweak);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err.rfind("test:2: ", 0), 0u) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        // The counter is reset once per test and not per case, so a stray press would show up in
        // the later cases too.
        EXPECT_EQ(FieldOwner::presses, 0) << c.name;
    }
}

// The path is echoed as the script wrote it, with or without the namespace, while both spellings
// find the same class.
TEST_F(HeadlessDriverTest, PrintFieldDescribesTheBoundNode) {
    Outcome run = RunScript("start\nprint field FieldOwner.m_Label\n"
                            "print field Test.FieldOwner.m_Items[0]\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The item at (-100, -200) from the centre prints as (260, 840), because y grows downwards in
    // the output. Size is printed before scaling, so it stays 50 by 20 beside a scale of 2. Alpha
    // multiplies the group and the image: 0.5 * 128/255 is 0.251, printed as 0.25. The label has
    // no size or colour in the scene, so its line shows the defaults.
    EXPECT_EQ(run.out,
              R"({"path":"FieldOwner.m_Label","exists":true,"active":true,"enabled":true,)"
              R"("text":"Play","pos":[360.0,540.0],"size":[100.0,100.0],"scale":[1.0,1.0],)"
              R"("rotation":0.0,"color":"#FFFFFFFF","alpha":1.0,"state":null})"
              "\n"
              R"({"path":"Test.FieldOwner.m_Items[0]","exists":true,"active":true,)"
              R"("enabled":true,"text":null,"pos":[260.0,840.0],"size":[50.0,20.0],)"
              R"("scale":[2.0,1.0],"rotation":0.0,"color":"#FF000080","alpha":0.25,"state":null})"
              "\n");
}

TEST_F(HeadlessDriverTest, PrintFieldWithMembersShowsOnlyThoseInTheirOrder) {
    Outcome run = RunScript("start\nprint field FieldOwner.m_Label text,active\n"
                            "print field FieldOwner.m_Items[1] exists\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"({"path":"FieldOwner.m_Label","text":"Play","active":true})"
                       "\n"
                       R"({"path":"FieldOwner.m_Items[1]","exists":false})"
                       "\n");

    for (const char* members : {"text,colour", "text,,active", "path"}) {
        Outcome bad = RunScript("start\nprint field FieldOwner.m_Label " + std::string(members));
        EXPECT_EQ(bad.status, 2) << members;
        EXPECT_NE(bad.err.find("print field shows exists, active, enabled, text, pos, size, "
                               "scale, rotation, color, alpha, state, not"),
                  std::string::npos)
            << members << ": " << bad.err;
    }
}

// A field without a node is a valid answer and not a script error: the status stays 0, the two
// flags are false and the other properties are null.
TEST_F(HeadlessDriverTest, AFieldWithNoLiveNodeDoesNotExist) {
    const std::pair<const char*, const char*> cases[] = {
        {"destroyed", "tap FieldOwner.OnPress\nprint field FieldOwner.m_Items[0]"},
        {"never bound", "print field FieldOwner.m_Items[1]"},
    };
    // Set for both cases, but only the first script taps. The item is destroyed from inside the
    // press, and the tap's two frames pass before the field is printed.
    FieldOwner::onPress = [] { Engine::Root()->Find("Screen/Item")->Destroy(); };
    for (auto [name, script] : cases) {
        Outcome run = RunScript("start\n" + std::string(script) + "\n");
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        // The field reference is whatever follows the last space of the script, for example
        // FieldOwner.m_Items[1], and the answer must repeat it.
        std::string path = std::string(script).substr(std::string(script).rfind(' ') + 1);
        EXPECT_EQ(run.out, R"({"path":")" + path +
                               R"(","exists":false,"active":false,)"
                               R"("enabled":false,"text":null,"pos":null,"size":null,"scale":null,)"
                               R"("rotation":null,"color":null,"alpha":null,"state":null})"
                               "\n")
            << name;
    }
}

TEST_F(HeadlessDriverTest, ALineThatCannotRunStopsTheRunWithItsLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"bogus", "unknown command \"bogus\""},
        {"drag 0 0 1 1", "unknown command \"drag\""},
        {"print grid", "unknown print kind \"grid\""},
        {"print field FieldOwner.m_Nope", "Test.FieldOwner has no field m_Nope"},
        {"print field Nobody.m_Label", "no class is registered as Nobody"},
        {"print field FieldOwner.m_Label[0]", "Test.FieldOwner.m_Label is not an array"},
        {"print field FieldOwner.m_Items", "Test.FieldOwner.m_Items is an array"},
        {"print field FieldOwner.m_Items[x]",
         "a field is written Class.m_Field or Class.m_Field[N]"},
        {"print static Nobody.Value", "no static value is registered as Nobody.Value"},
        {"wait -1", "wait SECONDS must be a number from 0 to 86400, not \"-1\""},
        {"wait soon", "wait SECONDS must be a number from 0 to 86400, not \"soon\""},
        {"frames 1.5", "frames N must be a whole number from 0 to 5184000, not \"1.5\""},
        {"tap-at 10", "usage: tap-at X Y"},
        {"touch press 0 1 1", "touch PHASE must be one of down, move, up, not \"press\""},
        {"key home", "key KEY must be one of back, not \"home\""},
        {"focus maybe", "focus FOCUS must be one of lost, gained, not \"maybe\""},
        {"clock 2026-13-01 00:00:00", "clock wants yyyy-MM-dd HH:mm:ss"},
        {"start", "start was already run"},
        {"tap \"FieldOwner.OnPress", "is not closed"},
        {"screenshot shot.png", "screenshot: this run cannot draw"}, // no renderer handed over
        {"tap Nobody", "a handler is written Class.Method"},
    };
    for (auto [line, reason] : cases) {
        Outcome run = RunScript("start\nprint static Time.frameCount\n" + std::string(line) +
                                "\nprint static Time.frameCount\n");
        EXPECT_EQ(run.status, 2) << line;
        // What ran before the line was printed; nothing after it ran.
        EXPECT_EQ(run.out, "{\"path\":\"Time.frameCount\",\"value\":1}\n") << line;
        EXPECT_EQ(run.err.rfind("test:3: ", 0), 0u) << line << ": " << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << line << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(HeadlessDriverTest, ScriptInputIsBounded) {
    struct Case {
        const char* name;
        std::string script;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"an endless line", "start\n" + std::string(1 << 20, 'x'), 2,
         "the line is longer than 65536 bytes: \"xxx"},
        {"a long bad word", "start\n" + std::string(5000, 'y') + "\n", 2, "unknown command \"yyy"},
        {"a clock past its last year", "clock 9999-12-31 23:59:58\nstart\nwait 1\nwait 1.5\n", 4,
         "the clock would pass 9999-12-31 23:59:59"},
        {"frames past the last year", "clock 9999-12-31 23:59:59\nframes 60\n", 2,
         "the clock would pass 9999-12-31 23:59:59"},
        {"tap before start", "tap FieldOwner.OnPress\n", 1,
         "tap needs the game started: run start first"},
    };
    for (const Case& c : cases) {
        Outcome run = RunScript(c.script);
        EXPECT_EQ(run.status, 2) << c.name;
        std::string where = "test:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.err.rfind(where, 0), 0u) << c.name << ": " << run.err.substr(0, 300);
        EXPECT_NE(run.err.find(c.reason), std::string::npos)
            << c.name << ": " << run.err.substr(0, 300);
        // A bad line is quoted by its first 200 bytes only.
        EXPECT_EQ(run.err.find(std::string(201, 'x')), std::string::npos) << c.name;
        EXPECT_EQ(run.err.find(std::string(201, 'y')), std::string::npos) << c.name;
        EXPECT_LT(run.err.size(), 600u) << c.name;
    }
}

TEST_F(HeadlessDriverTest, ModulesAddTheirOwnCommandsAndPrints) {
    // The registry outlives the test, so the handlers hold nothing of the test's own.
    static int poked;
    poked = 0;
    using P = ScriptCommands::Param;
    ScriptCommands::AddCommand(
        "poke",
        {"poke FRAMES [hard|soft]",
         {P::Whole("FRAMES", 0, 10), P::OneOf("HOW", {"hard", "soft"}).Optional()},
         {},
         ScriptCommands::kStart},
        [](const ScriptCommands::Args& args, ScriptHost& host) {
            ++poked;
            host.RunFrames(args.Whole(0));
            host.Emit(Json{{"poked", 0.123456}});
        });
    ScriptCommands::AddPrint("pokes", {"print pokes"}, [](const ScriptCommands::Args&) {
        return Json{{"pokes", poked}};
    });
    Outcome run = RunScript("start\npoke 2\nprint pokes\nprint static Time.frameCount\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"poked\":0.123456}\n{\"pokes\":1}\n"
                       "{\"path\":\"Time.frameCount\",\"value\":3}\n");

    const std::pair<const char*, const char*> errors[] = {
        // The registry checks what an entry declares, in one wording for every command.
        {"poke 1", "test:1: poke needs the game started: run start first"},
        {"start\npoke", "test:2: usage: poke FRAMES [hard|soft]"},
        {"start\npoke 1 hard 2", "test:2: usage: poke FRAMES [hard|soft]"},
        {"start\npoke 11", "test:2: poke FRAMES must be a whole number from 0 to 10, not \"11\""},
        {"start\npoke two", "test:2: poke FRAMES must be a whole number from 0 to 10, not \"two\""},
        {"start\npoke 1 firm", "test:2: poke HOW must be one of hard, soft, not \"firm\""},
        {"start\nprint pokes 3", "test:2: usage: print pokes"},
        // Unknown names list the modules' commands and prints with the driver's own.
        {"start\nbogus", "(known: clock, focus, frames, key, poke, print,"},
        {"start\nprint nothing", "(known: field, log, pokes, prefs,"},
    };
    for (auto [script, reason] : errors) {
        Outcome bad = RunScript(script);
        EXPECT_EQ(bad.status, 2) << script;
        EXPECT_NE(bad.err.find(reason), std::string::npos) << script << ": " << bad.err;
    }
}

TEST_F(HeadlessDriverTest, EachAnswerIsFlushedBeforeTheNextCommandRuns) {
    // What the output held at each flush: a program driving the game through a pipe reads an
    // answer only once it is flushed.
    struct FlushLog : std::stringbuf {
        std::vector<std::string> flushed;
        // Flushing the stream ends up here. Each entry is the whole output so far, not just the
        // new part; returning 0 reports success, while -1 would put the stream in a failed state.
        int sync() override {
            flushed.push_back(str());
            return 0;
        }
    } buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    // Neither print needs a scene, so the script can do without start.
    std::istringstream in("print prefs\nprint static Time.frameCount\n");
    HeadlessOptions options;
    options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
    {
        HeadlessDriver driver(options, out, err);
        EXPECT_EQ(driver.Run(in, "test"), 0) << err.str();
    }
    // Stops the test here if nothing was flushed, since front() on an empty vector is undefined.
    ASSERT_FALSE(buffer.flushed.empty());
    // The first snapshot must hold the first answer alone. A driver that flushed only at the end
    // would show both lines here.
    EXPECT_EQ(buffer.flushed.front(), "{\"prefs\":{}}\n");
}

// RunScript would replace the start hook, so this test sets up its own driver.
TEST_F(HeadlessDriverTest, SceneErrorsAreReportedAsTheyStand) {
    HeadlessOptions options;
    Outcome run;
    {
        options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
        // Stands in for a scene that failed to load: it fills in the errors and reports failure
        // without building anything.
        options.start = [](std::vector<std::string>& errors) {
            errors = {"scenes/Game: node Root/A: unknown component Foo", "scenes/Game: second"};
            return false;
        };
        std::ostringstream out, err;
        std::istringstream in("start\nprint log\n");
        HeadlessDriver driver(options, out, err);
        run.status = driver.Run(in, "test");
        run.out = out.str();
        run.err = err.str();
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Scene errors already say where they come from, so they appear without the script name and
    // line. The empty output shows that print log was not reached.
    EXPECT_EQ(run.err, "scenes/Game: node Root/A: unknown component Foo\nscenes/Game: second\n");
}

// Printing does not advance the time, and a clock command in the middle of a run takes effect at
// once. The date and time may be two words or one quoted word.
TEST_F(HeadlessDriverTest, TheVirtualClockMovesWithTheFramesOnly) {
    Outcome run = RunScript("clock 2026-12-23 23:59:58\nstart\nwait 0.5\nprint static Time.Now\n"
                            "wait 1.47\nprint static Time.Now\nframes 1\nprint static Time.Now\n"
                            "clock \"2027-01-01 09:00:00\"\nprint static Time.Now\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // 1 + 30 frames, then 88 more (1.47 s rounds to 88 frames): 119 frames; the 120th is 2 s.
    EXPECT_EQ(run.out, "{\"path\":\"Time.Now\",\"value\":\"2026-12-23 23:59:58\"}\n"
                       "{\"path\":\"Time.Now\",\"value\":\"2026-12-23 23:59:59\"}\n"
                       "{\"path\":\"Time.Now\",\"value\":\"2026-12-24 00:00:00\"}\n"
                       "{\"path\":\"Time.Now\",\"value\":\"2027-01-01 09:00:00\"}\n");
}

TEST_F(HeadlessDriverTest, RecordersReportWhatHappenedSinceTheLastPrint) {
    // Everything happens during start, so the first round of prints reports it and the second
    // finds the recorders empty.
    auto tweak = [](Node& screen) {
        auto clip = std::make_shared<AudioClip>(AudioClip{"tune", "sound/bgm/tune", ""});
        auto* music = screen.AddComponent<AudioSource>();
        music->clip = clip;
        music->loop = true;
        music->Play();
        // The same clip is started in two ways and is listed as bgm and then sfx, so the kind does
        // not depend on the clip's path.
        music->PlayOneShot(clip);
        auto* silent = screen.AddComponent<AudioSource>();
        // A disabled source must add nothing, which leaves two entries in the list of sounds.
        silent->SetEnabled(false);
        silent->PlayOneShot(clip);
        Log::Info("hello");
        // The line break must survive in the recorded log, where JSON escapes it, but turn into a
        // space on the error stream.
        Log::Error("bad\nthing");
        Device::OpenURL("https://example.org/a");
        Device::OpenURL("file:///etc/passwd"); // refused, so not opened
        PlayerPrefs::SetInt("Count", 3);
        // The nearest float to 0.8 is not exactly 0.8; the print must still show the short form
        // and not the digits of its double value.
        PlayerPrefs::SetFloat("Volume", 0.8f);
    };
    Outcome run = RunScript("start\nprint sounds\nprint urls\nprint prefs\nprint log\n"
                            "print sounds\nprint urls\nprint log\n",
                            tweak);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
        out.push_back(line);
    // Fatal on purpose, because the checks below index the seven lines.
    ASSERT_EQ(out.size(), 7u) << run.out;
    EXPECT_EQ(out[0], R"({"sounds":[{"clip":"tune","kind":"bgm"},{"clip":"tune","kind":"sfx"}]})");
    EXPECT_EQ(out[1], R"({"urls":["https://example.org/a"]})");
    EXPECT_EQ(out[2], R"({"prefs":{"Count":3,"Volume":0.8}})");
    // Searched for and not compared whole, so other entries logged during start do not matter.
    EXPECT_NE(out[3].find(R"({"type":"log","text":"hello"},{"type":"error","text":"bad\nthing"})"),
              std::string::npos)
        << out[3];
    EXPECT_EQ(out[4], R"({"sounds":[]})");
    EXPECT_EQ(out[5], R"({"urls":[]})");
    EXPECT_EQ(out[6], R"({"log":[]})");
    // Errors also reach the error stream at once, one line each.
    EXPECT_NE(run.err.find("error: bad thing\n"), std::string::npos) << run.err;
}

TEST_F(HeadlessDriverTest, TheSeedFixesTheDeviceIdAndTheDraws) {
    // Making a driver seeds the shared generator, so the id and the first draw are read while that
    // driver is alive. No script is run.
    auto idAndDraw = [](uint64_t seed) {
        HeadlessOptions options;
        options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
        options.seed = seed;
        std::ostringstream out, err;
        HeadlessDriver driver(options, out, err);
        return std::make_pair(Device::UniqueIdentifier(), Random::Next64());
    };
    // Takes the first draw for seed 7 without any driver, as the reference for the last check.
    Random::Seed(7);
    uint64_t firstDraw = Random::Next64();
    auto a = idAndDraw(7), b = idAndDraw(7), c = idAndDraw(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.first, c.first);
    EXPECT_EQ(a.second, firstDraw); // the id did not use up the game's draws
}

TEST_F(HeadlessDriverTest, TheDefaultDataFolderLastsForTheRunOnly) {
    std::string folder;
    {
        HeadlessOptions options;
        options.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
        std::ostringstream out, err;
        HeadlessDriver driver(options, out, err);
        // Copied out, because the folder is checked again after the driver is gone.
        folder = driver.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // Destroying the driver has to remove the folder it made when the options named none.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(FrontendSettings, ReadsEveryKeyAndRejectsTheRest) {
    FrontendSettings s;
    std::string error;
    ASSERT_TRUE(FrontendSettings::Parse(
        R"({"language": "ja", "region": "JP", "safeArea": {"top": 88, "bottom": 34},
            "screen": [1080, 2340], "network": false, "renderer": "software",
            "ads": {"fill": 0.5, "loadSeconds": 30, "failureRate": 0.25, "videoSeconds": 8}})",
        s, error))
        << error;
    EXPECT_EQ(s.locale.language, "ja");
    EXPECT_EQ(s.locale.region, "JP");
    EXPECT_EQ(s.safeTop, 88);
    EXPECT_EQ(s.safeBottom, 34);
    EXPECT_EQ(s.screenPixels, (Vec2{1080, 2340}));
    EXPECT_FALSE(s.network);
    EXPECT_EQ(s.renderer, Platform::Core::RendererChoice::Software);
    EXPECT_EQ(s.ads.fill, 0.5);
    EXPECT_EQ(s.ads.loadSeconds, 30);
    EXPECT_EQ(s.ads.failureRate, 0.25);
    EXPECT_EQ(s.ads.videoSeconds, 8);

    const std::pair<const char*, const char*> bad[] = {
        {"[1]", "not a JSON object"},
        {"{\"language\": 3}", "\"language\" must be a non-empty text"},
        {"{\"screen\": [0, 100]}", "\"screen\" must be [width, height] in whole pixels"},
        {"{\"screen\": [720.5, 1280]}", "\"screen\" must be [width, height] in whole pixels"},
        {"{\"safeArea\": {\"left\": 3}}", "unknown key \"safeArea\".\"left\""},
        {"{\"safeArea\": {\"top\": -1}}", "\"safeArea\".\"top\" must be a number >= 0"},
        {"{\"network\": \"yes\"}", "\"network\" must be true or false"},
        {"{\"renderer\": \"opengl\"}", "\"renderer\" must be \"software\" or \"gpu\""},
        {"{\"theme\": \"dark\"}", "unknown key \"theme\""},
        {"{\"ads\": {\"fill\": 1.5}}", "\"ads\".\"fill\" must be a number from 0 to 1"},
        {"{\"ads\": {\"loadSeconds\": -1}}",
         "\"ads\".\"loadSeconds\" must be a number from 0 to 3600"},
        {"{\"ads\": {\"videoSeconds\": 0}}",
         "\"ads\".\"videoSeconds\" must be a number from 1 to 120"},
        {"{\"ads\": {\"volume\": 1}}", "unknown key \"ads\".\"volume\""},
    };
    for (auto [text, reason] : bad) {
        FrontendSettings untouched;
        EXPECT_FALSE(FrontendSettings::Parse(text, untouched, error)) << text;
        EXPECT_EQ(error, reason) << text;
        EXPECT_EQ(untouched.locale.language, "en") << text; // nothing half-applied
    }
}

} // namespace
