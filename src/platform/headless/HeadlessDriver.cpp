/*
 * Runs a scenario script against the engine: each line's first word picks an entry from a table,
 * its arguments are checked against that entry's spec, and the entry runs. `print` does the same
 * again with a second table. The constructor creates the engine, gives it the recording services
 * and keeps plain pointers to those that commands use later. Input is mostly queued and takes
 * effect in the frames that follow, which RunFrames steps together with the virtual clock.
 * Commands report failure by throwing, and Run turns that into a message and exit status 2.
 */
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Inspector.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/core/EngineCore.h"
#include "platform/headless/AudioRecorder.h"
#include "platform/headless/DeviceRecorder.h"
#include "platform/headless/JsonRounding.h"
#include "platform/headless/LogRecorder.h"
#include "platform/headless/SceneProbe.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/VirtualClock.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ServiceCommands.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextMeasurer.h"

namespace Platform::Headless {

namespace {
using Json = nlohmann::ordered_json;

constexpr double kFrameSeconds = 1.0 / VirtualClock::kFramesPerSecond;
// The pointer id of every tap. A script's `touch` with ID 0 uses the same pointer, so a tap during
// such a touch mixes with it.
constexpr int kTapPointer = 0;

// The first scene did not load; its errors are reported as they stand.
struct SceneFailure {
    std::vector<std::string> lines;
};

// A day of frames at most per command keeps a typo from running for hours.
constexpr int64_t kMaxFrames = 86400LL * VirtualClock::kFramesPerSecond;

// Screen positions in reference units; far outside the screen is still a position.
constexpr double kFarAway = 1e6;
const ScriptCommands::Param kX = ScriptCommands::Param::Number("X", -kFarAway, kFarAway);
const ScriptCommands::Param kY = ScriptCommands::Param::Number("Y", -kFarAway, kFarAway);

// x is the index of the X argument and Y must follow it: `touch` passes 2, because its phase and
// ID come first.
Vec2 PointAt(const ScriptCommands::Args& args, size_t x) {
    return {float(args.Number(x)), float(args.Number(x + 1))};
}

std::string MakeTempFolder(std::filesystem::path& made) {
    auto base = std::filesystem::temp_directory_path(); // throws when there is none
    std::string pattern = (base / "findlet-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary data folder under " + base.string());
    // Set only once the folder exists: the destructor deletes whatever path is here and takes an
    // empty one to mean that the folder belongs to the caller.
    made = pattern;
    return pattern;
}
} // namespace

HeadlessDriver::HeadlessDriver(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
    : out_(out), err_(err), start_(options.start), screenshot_(options.screenshot) {
    // Done in the body rather than the initializer list because MakeTempFolder writes to tempDir_,
    // which is declared after dataDir_ and would not be constructed yet.
    dataDir_ = options.dataDir.empty() ? MakeTempFolder(tempDir_) : options.dataDir;
    // Listening before the engine starts, so that a damaged preference file is heard.
    log_ = std::make_unique<LogRecorder>(err_);

    Core::EngineConfig config;
    config.resourcesDir = options.resourcesDir;
    config.dataDir = dataDir_;
    config.headless = true;
    config.seed = options.seed;
    config.screenPixels = options.settings.screenPixels;
    config.version = options.version;
    engine_ = &Core::EngineCore::Create(config);
    probe_ = std::make_unique<SceneProbe>(*engine_);

    // The pointer is taken before the move, as ownership passes to the engine. The same holds for
    // the audio and device recorders below, so none of the three may be used once the engine is
    // destroyed.
    auto clock = std::make_unique<VirtualClock>();
    clock_ = clock.get();
    engine_->SetWallClock(std::move(clock));
    auto audio = std::make_unique<AudioRecorder>();
    audio_ = audio.get();
    engine_->SetAudioDevice(std::move(audio));
    auto device =
        std::make_unique<DeviceRecorder>(options.settings.locale, options.settings.network);
    device_ = device.get();
    engine_->SetDeviceServices(std::move(device));
    Services::AdSimulator::Install(options.settings.ads);
    Services::InstallAnalytics(Backend::Settings());
    // The desktop's measurer, so that headless layout matches the window's.
    engine_->SetTextMeasurer(
        std::make_unique<Sdl::SdlTextMeasurer>(Sdl::FontLibrary::ForResources()));
    // The insets in the settings are divided by the canvas scale: at a scale of 2, a safeTop of 90
    // becomes 45. The scale can be read only now that the engine exists.
    float scale = engine_->canvasScale();
    engine_->SetSafeAreaInsets(options.settings.safeTop / scale,
                               options.settings.safeBottom / scale);

    // The device id comes from the seed; the game's own draws then start from the seed too,
    // whether or not the data folder already held an id.
    Device::UniqueIdentifier();
    Random::Seed(options.seed);

    // The engine's clocks, so that a script can see where virtual time stands.
    Inspector::RegisterStatic("Time.Now", [] { return Json(Time::Now().ToString()); });
    Inspector::RegisterStatic("Time.time", [] { return Json(Time::timeAsDouble()); });
    Inspector::RegisterStatic("Time.frameCount", [] { return Json(Time::frameCount()); });
}

// The order matters. The probe refers to the engine, so it goes first; the log recorder outlives
// the engine, so lines logged during teardown are still heard; the temporary folder goes last,
// when the engine no longer needs it. The error code overload keeps a failed removal from throwing
// out of the destructor.
HeadlessDriver::~HeadlessDriver() {
    probe_.reset();
    Core::EngineCore::Destroy();
    log_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

// Fills both tables afresh for each Run, so commands that modules registered after the driver was
// constructed are included.
void HeadlessDriver::BuildTables() {
    using Method = void (HeadlessDriver::*)(const Args&);
    using P = ScriptCommands::Param;
    using Spec = ScriptCommands::Spec;
    // Wraps a member function as a table entry. The ScriptHost argument is ignored because the
    // driver is itself the host.
    auto own = [this](Table& table, const char* name, Spec spec, Method run) {
        table[name] = {
            std::move(spec), [this, run](const Args& a, ScriptHost&) { (this->*run)(a); }, {}};
    };
    constexpr unsigned kStart = ScriptCommands::kStart;
    commands_.clear();
    own(commands_, "clock",
        {"clock yyyy-MM-dd HH:mm:ss", {P::Word("DATE"), P::Word("TIME").Optional()}},
        &HeadlessDriver::Clock);
    own(commands_, "start", {"start"}, &HeadlessDriver::Start);
    // The limit is the frame limit expressed in seconds, 86400, so `wait` and `frames` can ask for
    // equally much.
    own(commands_, "wait",
        {"wait SECONDS",
         {P::Number("SECONDS", 0, double(kMaxFrames / VirtualClock::kFramesPerSecond))}},
        &HeadlessDriver::Wait);
    own(commands_, "frames", {"frames N", {P::Whole("N", 0, kMaxFrames)}}, &HeadlessDriver::Frames);
    own(commands_, "tap", {"tap Class.Method", {P::Word("HANDLER")}, {}, kStart},
        &HeadlessDriver::TapCommand);
    own(commands_, "tap-at", {"tap-at X Y", {kX, kY}}, &HeadlessDriver::TapAt);
    own(commands_, "touch",
        {"touch down|move|up ID X Y",
         {P::OneOf("PHASE", {"down", "move", "up"}), P::Whole("ID", 0, 1000), kX, kY}},
        &HeadlessDriver::TouchCommand);
    own(commands_, "wheel", {"wheel X Y DY", {kX, kY, P::Number("DY", -kFarAway, kFarAway)}},
        &HeadlessDriver::WheelCommand);
    own(commands_, "key", {"key back", {P::OneOf("KEY", {"back"})}}, &HeadlessDriver::KeyCommand);
    own(commands_, "focus", {"focus lost|gained", {P::OneOf("FOCUS", {"lost", "gained"})}},
        &HeadlessDriver::Focus);
    // Each kind checks its own arguments.
    own(commands_, "print", {"print KIND [ARGUMENTS]", {P::Word("KIND")}, {P::Word("ARGUMENT")}},
        &HeadlessDriver::Print);
    own(commands_, "screenshot", {"screenshot FILE.png", {P::Word("FILE")}},
        &HeadlessDriver::Screenshot);
    own(commands_, "quit", {"quit"}, &HeadlessDriver::Quit);
    prints_.clear();
    own(prints_, "field",
        {"print field Class.m_Field [MEMBER,MEMBER...]",
         {P::Word("FIELD"), P::Word("MEMBERS").Optional()}},
        &HeadlessDriver::PrintField);
    own(prints_, "static", {"print static Class.Field", {P::Word("VALUE")}},
        &HeadlessDriver::PrintStatic);
    own(prints_, "record", {"print record [FIELD...]", {}, {P::Word("FIELD")}},
        &HeadlessDriver::PrintRecord);
    own(prints_, "prefs", {"print prefs"}, &HeadlessDriver::PrintPrefs);
    own(prints_, "log", {"print log"}, &HeadlessDriver::PrintLog);
    own(prints_, "sounds", {"print sounds"}, &HeadlessDriver::PrintSounds);
    own(prints_, "urls", {"print urls"}, &HeadlessDriver::PrintUrls);

    // The modules' own; emplace keeps the driver's entry where a name is taken.
    for (auto& name : ScriptCommands::CommandNames())
        commands_.emplace(name, *ScriptCommands::FindCommand(name));
    // A module's print returns JSON instead of writing it. Wrapping it in a command that rounds
    // and emits the result lets Dispatch run entries of both tables in the same way.
    for (auto& kind : ScriptCommands::PrintKinds()) {
        const ScriptCommands::Entry& entry = *ScriptCommands::FindPrint(kind);
        prints_.emplace(
            kind, ScriptCommands::Entry{entry.spec,
                                        [print = entry.print](const Args& a, ScriptHost& host) {
                                            host.Emit(RoundFloats(print(a)));
                                        },
                                        {}});
    }
}

// The first word names the entry and the rest are its arguments, so words must not be empty.
// `print field A.m_B` passes here twice: first as `print` in commands_, then, through Print, as
// `field` in prints_ with the single argument A.m_B.
void HeadlessDriver::Dispatch(const Table& table, std::string_view what, const Args& words) {
    auto it = table.find(words.front());
    if (it == table.end()) {
        std::string known;
        for (auto& [name, entry] : table)
            known += (known.empty() ? "" : ", ") + name;
        throw ScriptError("unknown " + std::string(what) + " " +
                          ScriptCommands::Quote(words.front()) + " (known: " + known + ")");
    }
    const ScriptCommands::Entry& entry = it->second;
    Args args(words.begin() + 1, words.end());
    // The table's address tells which kind of entry this is, so that messages about a print name
    // it in full, as in "print field".
    std::string name = &table == &prints_ ? "print " + it->first : it->first;
    // Must come before the entry runs: the handlers index their arguments and look up fixed words
    // without testing them again.
    ScriptCommands::Check(name, entry.spec, args, *this);
    entry.command(args, *this);
}

int HeadlessDriver::Run(std::istream& script, const std::string& scriptName) {
    BuildTables();
    ScriptParser parser(script);
    std::string error;
    while (!finished_) {
        auto command = parser.Next(error);
        if (!command) break;
        // Built before the words are moved out, and put before each message except a scene
        // failure's, for example "intro.txt:12: ".
        std::string where = scriptName + ":" + std::to_string(command->line) + ": ";
        try {
            // Thrown inside the try so that a parse error gets the same position prefix and exit
            // status as a failing command.
            if (!error.empty()) throw ScriptError(error);
            Dispatch(commands_, "command", Args(std::move(command->words)));
        } catch (const ScriptError& e) {
            err_ << where << e.what() << std::endl;
            // The error returns skip Finish, so the engine's quit hooks do not run from here after
            // a failed line.
            return 2;
        } catch (const SceneFailure& f) {
            for (auto& line : f.lines)
                err_ << line << '\n';
            err_.flush();
            return 2;
        } catch (const std::exception& e) {
            err_ << where << "unexpected exception: " << e.what() << std::endl;
            return 2;
        } catch (...) {
            err_ << where << "unexpected exception" << std::endl;
            return 2;
        }
        out_.flush(); // a program driving the game reads each answer before the next command
        // The game can quit by itself during a command; the rest of the script is then left unread
        // and the run still ends with 0.
        if (Application::IsQuitting()) break;
    }
    // Does nothing if `quit` has already finished the run.
    Finish();
    return 0;
}

void HeadlessDriver::RunFrames(int64_t count) {
    // Checked for the whole count before the first step, so a refused `wait` leaves both the clock
    // and the game where they were.
    if (count > 0 && clock_->NowAfter(count) > VirtualClock::Latest())
        throw ScriptError("the clock would pass " + VirtualClock::Latest().ToString() +
                          ", the latest time it can show");
    // Stops early once the game asks to quit, so fewer frames than requested may run.
    for (int64_t i = 0; i < count && !Application::IsQuitting(); ++i) {
        // The clock moves first, so that code running in the frame reads the time of that frame
        // and not of the one before.
        clock_->AdvanceFrame();
        engine_->Frame(kFrameSeconds);
    }
}

// One JSON object a line; text that is not valid UTF-8 (a log line quoting damaged data) is
// printed with replacement characters rather than failing the print.
void HeadlessDriver::Emit(const Json& object) {
    // An indent of -1 keeps the object on one line, and false leaves non-ASCII text unescaped.
    out_ << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void HeadlessDriver::Finish() {
    if (finished_) return;
    // Set before the quit hooks run, so that they cannot run twice. It also ends the loop in Run.
    finished_ = true;
    engine_->ApplicationQuit();
    out_.flush();
}

// ---- commands ----

void HeadlessDriver::Clock(const Args& args) {
    // The parser has split the date from the time, so they are joined again; a date alone goes to
    // Parse as it is.
    std::string text = args.size() == 2 ? args[0] + " " + args[1] : args[0];
    auto now = DateTime::Parse(text);
    if (!now)
        throw ScriptError("clock wants yyyy-MM-dd HH:mm:ss, not " + ScriptCommands::Quote(text));
    clock_->Set(*now);
}

void HeadlessDriver::Start(const Args&) {
    if (started_) throw ScriptError("start was already run");
    // Set before the scene is built, so a start that fails still counts as run and Started() is
    // already true while the scene loads.
    started_ = true;
    if (!start_) throw ScriptError("this program has no first scene to start");
    SceneFailure failure;
    if (!start_(failure.lines)) throw failure;
    // The engine's first frame: Awake and Start work happens here.
    RunFrames(1);
}

void HeadlessDriver::Wait(const Args& args) {
    // Rounds to the nearest frame at 60 a second: 0.5 gives 30 frames, 0.01 gives 1 and 0.008
    // gives none.
    RunFrames(int64_t(std::round(args.Number(0) * VirtualClock::kFramesPerSecond)));
}

void HeadlessDriver::Frames(const Args& args) {
    RunFrames(args.Whole(0));
}

void HeadlessDriver::TapCommand(const Args& args) {
    // Brings positions up to date first, since both the search for the button and the point
    // pressed depend on them.
    engine_->LayoutNow();
    std::string error;
    Button* button = probe_->FindTappableButton(args[0], error);
    if (!button) throw ScriptError(error);
    PressAndRelease(button->node()->ScreenCenter());
}

// Presses whatever lies at the point, without the checks that `tap` makes; hitting nothing is not
// an error.
void HeadlessDriver::TapAt(const Args& args) {
    PressAndRelease(PointAt(args, 0));
}

void HeadlessDriver::Tap(Button& button, std::string_view what) {
    engine_->LayoutNow();
    std::string error;
    // Refuses a hidden or covered button, which would otherwise send the press to whatever lies
    // over it.
    if (!probe_->Reaches(button, what, error)) throw ScriptError(error);
    PressAndRelease(button.node()->ScreenCenter());
}

// Takes two frames of virtual time. The release uses the point of the press, even if the button
// has moved in between.
void HeadlessDriver::PressAndRelease(Vec2 at) {
    Touch(TouchPhase::Down, kTapPointer, at);
    RunFrames(1);
    Touch(TouchPhase::Up, kTapPointer, at);
    RunFrames(1);
}

// Only queues the event; the caller has to run a frame for the game to see it.
void HeadlessDriver::Touch(TouchPhase phase, int pointer, Vec2 at) {
    using Kind = Core::InputEvent::Kind;
    Kind kind = phase == TouchPhase::Down   ? Kind::PointerDown
                : phase == TouchPhase::Move ? Kind::PointerMove
                                            : Kind::PointerUp;
    engine_->QueueInput(Core::InputEvent::Pointer(kind, pointer, at));
}

void HeadlessDriver::TouchCommand(const Args& args) {
    static const std::map<std::string, TouchPhase, std::less<>> phases{
        {"down", TouchPhase::Down}, {"move", TouchPhase::Move}, {"up", TouchPhase::Up}};
    // The result of find is used unchecked because the command's spec admits just these three
    // words. A phase added there needs an entry in the map too.
    Touch(phases.find(args[0])->second, args.Int(1), PointAt(args, 2));
}

void HeadlessDriver::WheelCommand(const Args& args) {
    engine_->Wheel(PointAt(args, 0), float(args.Number(2)));
}

void HeadlessDriver::KeyCommand(const Args&) {
    engine_->KeyDown(Key::Back);
    // The frame lets the game respond to the key before the next command looks at the result.
    RunFrames(1);
}

void HeadlessDriver::Focus(const Args& args) {
    // In a phone's order: focus goes before the pause, and the resume before focus returns.
    if (args[0] == "lost") {
        engine_->SetFocus(false);
        // This frame runs without focus but not yet paused. No frame follows the pause, so the
        // next one comes from a later command.
        RunFrames(1);
        engine_->ApplicationPause(true);
    } else {
        engine_->ApplicationPause(false);
        engine_->SetFocus(true);
        RunFrames(1);
    }
}

void HeadlessDriver::Print(const Args& args) {
    Dispatch(prints_, "print kind", args);
}

void HeadlessDriver::Screenshot(const Args& args) {
    engine_->LayoutNow();
    // The callback is optional, and calling an empty std::function would throw a less helpful
    // error.
    if (!screenshot_) throw ScriptError("screenshot: this run cannot draw");
    if (!screenshot_(args[0]))
        throw ScriptError("screenshot " + ScriptCommands::Excerpt(args[0]) + " failed");
}

void HeadlessDriver::Quit(const Args&) {
    Finish();
}

// ---- prints ----

void HeadlessDriver::PrintField(const Args& args) {
    engine_->LayoutNow();
    std::string error;
    Json field = probe_->DescribeField(args[0], error);
    // Null means that the request itself was wrong. A known field that is not bound now is no
    // error: it comes back as an object with "exists" false.
    if (field.is_null()) throw ScriptError(error);
    if (args.size() < 2) {
        Emit(field);
        return;
    }
    // Only the members named, in their order, so that a script shows what it checks and a
    // layout change leaves the lines that do not check the layout alone.
    Json picked = {{"path", field["path"]}};
    std::string_view members = args[1];
    while (!members.empty()) {
        std::string member(members.substr(0, members.find(',')));
        // Drops the member and its comma: "text,pos" becomes "pos" after 5 characters. The last
        // member has no comma, so min keeps the cut within the 3 that remain.
        members.remove_prefix(std::min(members.size(), member.size() + 1));
        // "path" is refused because it is already printed first in every answer.
        if (member == "path" || !field.contains(member)) {
            std::string known;
            for (auto& [key, value] : field.items())
                if (key != "path") known += (known.empty() ? "" : ", ") + key;
            throw ScriptError("print field shows " + known + ", not " +
                              ScriptCommands::Quote(member));
        }
        picked[member] = field[member];
    }
    Emit(picked);
}

void HeadlessDriver::PrintStatic(const Args& args) {
    const Inspector::Getter* getter = Inspector::FindStatic(args[0]);
    if (!getter)
        throw ScriptError("no static value is registered as " + ScriptCommands::Excerpt(args[0]));
    Emit(Json{{"path", args[0]}, {"value", RoundFloats((*getter)())}});
}

void HeadlessDriver::PrintRecord(const Args& fields) {
    Json record = Inspector::Record();
    if (fields.empty()) {
        Emit(Json{{"record", RoundFloats(record)}});
        return;
    }
    // Only the fields named, so that a script shows what it checks.
    Json picked = Json::object();
    for (auto& field : fields) {
        // A record that is not an object has no fields to pick, though without arguments it is
        // printed whole.
        if (!record.is_object() || !record.contains(field))
            throw ScriptError("the record has no field " + ScriptCommands::Quote(field));
        picked[field] = record[field];
    }
    Emit(Json{{"record", RoundFloats(picked)}});
}

void HeadlessDriver::PrintPrefs(const Args&) {
    Emit(Json{{"prefs", RoundFloats(PlayerPrefs::Snapshot())}});
}

void HeadlessDriver::PrintLog(const Args&) {
    // An explicit array, so that an empty log prints as [] and not null; sounds and urls do the
    // same.
    Json lines = Json::array();
    // Take empties the recorder, so each print shows just what was logged since the previous one.
    for (auto& line : log_->Take())
        lines.push_back({{"type", LogTypeName(line.type)}, {"text", line.text}});
    Emit(Json{{"log", lines}});
}

void HeadlessDriver::PrintSounds(const Args&) {
    Json sounds = Json::array();
    for (auto& played : audio_->TakePlayed())
        sounds.push_back({{"clip", played.clip}, {"kind", played.kind}});
    Emit(Json{{"sounds", sounds}});
}

void HeadlessDriver::PrintUrls(const Args&) {
    Json urls = Json::array();
    for (auto& url : device_->TakeUrls())
        urls.push_back(url);
    Emit(Json{{"urls", urls}});
}

} // namespace Platform::Headless
