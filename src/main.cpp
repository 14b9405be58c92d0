// Findlet's entry point: the desktop window by default, or with --headless the scenario driver
// that plays the same game on a virtual clock for tests and reproductions.

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "GameModules.h"
#include "ingame/LevelViewer.h"
#include "platform/Backend.h"
#include "platform/BuildSettings.h"
#include "platform/core/FrontendSettings.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/services/ServiceCommands.h"

namespace {

// Exit status of every failure reported through Fail: rejected options, missing or unreadable
// files, and an exception that escapes Run.
constexpr int kBadUsage = 2;

int Fail(const std::string& message) {
    std::cerr << "findlet: " << message << std::endl;
    return kBadUsage;
}

// Resources ship next to the program, so an installed or freshly built copy finds its own.
std::string DefaultResources() {
    // The error code overload does not throw. Where the link cannot be read, the fallback is the
    // relative path "resources", which depends on the working directory.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

// The options in main are bound to these fields by reference, so a field keeps its default when
// its option is not given, and for most of the texts empty means "not given". The seed is held
// twice because 0 is a valid seed: only seedText can tell whether one was asked for.
struct CommandLine {
    bool headless = false;
    std::string script;
    std::string resources;
    std::string dataDir;
    std::string settingsFile;
    std::string market;
    std::string backend;
    std::string requests = "lockstep";
    std::string level;
    std::string record;
    std::string renderer;
    std::string seedText;
    std::string appVersion = FINDLET_VERSION;
    uint64_t seed = 0;
};

// Takes plain decimal digits only; from_chars accepts no leading space, sign or 0x here. The end
// check refuses trailing text: "12x" stops after two characters and fails, though seed already
// holds 12 by then, so the value counts only when this returns true.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc() && end == text.data() + text.size();
}

// The first scene, then the level viewer when --level asks for it.
bool StartGame(const std::string& level, std::vector<std::string>& errors) {
    if (!LoadFirstScene(errors)) return false;
    // The viewer opens on a screen of the first scene, so the scene has to be loaded before this
    // call.
    if (!level.empty() && !InGame::LevelViewer::Open(level, 0)) {
        errors.push_back("--level " + level + ": the scene has no in-game screen");
        return false;
    }
    return true;
}

int RunHeadless(const CommandLine& cl, const Platform::Core::FrontendSettings& settings) {
    Platform::Headless::HeadlessOptions options;
    options.resourcesDir = cl.resources;
    options.dataDir = cl.dataDir;
    options.settings = settings;
    // Without --seed this stays 0, so headless runs repeat the same draws by default, unlike the
    // window.
    options.seed = cl.seed;
    options.version = cl.appVersion;
    // The level is copied into the callback, which therefore does not depend on the lifetime of
    // cl.
    options.start = [level = cl.level](std::vector<std::string>& errors) {
        return StartGame(level, errors);
    };
    options.screenshot = Platform::Sdl::SaveScreenshot;

    if (cl.script.empty())
        return Fail("--headless needs --script FILE (or --script - to read standard input)");
    std::ifstream file;
    bool fromStdin = cl.script == "-";
    if (!fromStdin) {
        // A folder or a device (/dev/zero) is no script; reading one would run on without end.
        std::error_code ec;
        // The status follows links, so a link to a regular file is accepted. A path that cannot be
        // examined, for instance for lack of permission, does not throw and is reported as no
        // script.
        auto status = std::filesystem::status(cl.script, ec);
        if (!std::filesystem::exists(status)) return Fail("no script at " + cl.script);
        if (!std::filesystem::is_regular_file(status))
            return Fail("the script " + cl.script + " is not a regular file");
        file.open(cl.script, std::ios::binary);
        // A regular file can still refuse to open, for example when its permissions forbid
        // reading.
        if (!file) return Fail("cannot read the script " + cl.script);
    }
    // The other value, async, needs no call; the option check in main lets no third value through.
    // The choice is made before the driver exists.
    if (cl.requests == "lockstep") Platform::Services::AnswerRequestsInLockstep();
    Platform::Headless::HeadlessDriver driver(options, std::cout, std::cerr);
    // When the script comes from standard input, file was never opened and is not touched. The
    // driver's result becomes the exit status.
    return driver.Run(fromStdin ? std::cin : file, fromStdin ? "stdin" : cl.script);
}

int RunDesktop(const CommandLine& cl, const Platform::Core::FrontendSettings& settings) {
    Platform::Sdl::DesktopOptions options;
    // Without --settings the device options keep their own defaults instead of taking those of a
    // blank FrontendSettings.
    if (!cl.settingsFile.empty()) options.device = settings;
    options.engine.resourcesDir = cl.resources;
    options.engine.dataDir = cl.dataDir;
    // Only a scripted run needs to replay its draws; a player gets fresh ones each time.
    options.engine.seed = cl.seedText.empty() ? std::random_device{}() : cl.seed;
    options.engine.version = cl.appVersion;
    options.recordFile = cl.record;
    options.renderer = settings.renderer;
    // The command line wins over the settings file. The result can be ignored because main accepts
    // only the two known names.
    if (!cl.renderer.empty())
        Platform::Core::FrontendSettings::ParseRenderer(cl.renderer, options.renderer);
    // This callback can return only success or failure, so it prints the collected errors itself;
    // the headless one hands them to its caller.
    options.start = [level = cl.level] {
        std::vector<std::string> errors;
        if (StartGame(level, errors)) return true;
        for (auto& line : errors)
            std::cerr << line << '\n';
        return false;
    };
    return Platform::Sdl::RunDesktop(options);
}

// Checks the resources first, then puts market, backend and settings in place before the modules
// are registered and a frontend starts. Failures end the run with a message and kBadUsage.
int Run(const CommandLine& cl) {
    if (!std::filesystem::is_directory(cl.resources))
        return Fail("no resources folder at " + cl.resources + " (give --resources DIR)");
    // An empty or wrong folder is named with what it lacks, rather than failing later on.
    auto firstScene = std::filesystem::path(cl.resources) / (std::string(kFirstScene) + ".json");
    if (!std::filesystem::is_regular_file(firstScene))
        return Fail("the resources folder " + cl.resources + " has no " + kFirstScene + " (" +
                    firstScene.string() + " is missing; give --resources DIR)");

    Platform::BuildSettings::SetMarket(cl.market);
    Platform::BuildSettings::SetBackend(cl.backend);

    Platform::Core::FrontendSettings settings;
    std::string error;
    // Without --settings nothing is loaded and the defaults stand; a named file that fails to load
    // ends the run.
    if (!cl.settingsFile.empty() &&
        !Platform::Core::FrontendSettings::Load(cl.settingsFile, settings, error))
        return Fail(error);
    // A test run points the reports at a local server whose port it learns only at start.
    if (const char* webhook = std::getenv("FINDLET_ERROR_WEBHOOK")) settings.errorWebhook = webhook;
    // Passed on after both sources were read, so the environment wins over the file. A variable
    // that is set but empty also replaces the file's value, since getenv returns null only for an
    // unset one.
    Platform::BuildSettings::SetErrorWebhook(settings.errorWebhook);
    // The environment can point a run at another backend without editing its settings file.
    Platform::Backend::SetSettings(Platform::Backend::FromEnvironment(settings.backend));

    RegisterModules();
    if (cl.headless && !cl.record.empty())
        return Fail(
            "--record writes a session in the window; a headless run is its script already");
    if (cl.headless) return RunHeadless(cl, settings);
    if (!cl.script.empty()) return Fail("--script needs --headless");
    return RunDesktop(cl, settings);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Findlet, a word-search puzzle game.", "findlet"};
    CommandLine cl;
    // Set before parsing, so that --resources can replace it.
    cl.resources = DefaultResources();
    app.add_flag("--headless", cl.headless, "Run without a window, driven by a script");
    app.add_option("--script", cl.script,
                   "Scenario script to run headless; - reads standard input");
    app.add_option("--resources", cl.resources,
                   "Resource folder (default: resources next to the "
                   "program)");
    app.add_option("--data-dir", cl.dataDir,
                   "Data folder for preferences and the player record (headless default: a "
                   "fresh temporary folder)");
    app.add_option("--settings", cl.settingsFile, "JSON file of device settings");
    app.add_option("--market", cl.market, "The market the build is for")
        ->check(CLI::IsMember({"korea", "global", "japan"}));
    // Kept as text and converted after parsing, so that an omitted seed differs from 0.
    app.add_option("--seed", cl.seedText, "Seed of every random draw of the run (0 to 2^64 - 1)");
    app.add_option("--level", cl.level, "Open the level viewer on one level resource");
    app.add_option("--record", cl.record,
                   "Write the window session to FILE as a script that --headless replays");
    app.add_option("--renderer", cl.renderer,
                   "The window's renderer: software or gpu (default: the one that is fast here)")
        ->check(CLI::IsMember({"software", "gpu"}));
    app.add_option("--backend", cl.backend, "How the online backend's dependency check answers")
        ->check(CLI::IsMember({"available", "unavailable"}));
    app.add_option("--requests", cl.requests,
                   "Headless web requests: lockstep (each answers on the next frame, for "
                   "replayable scenarios) or async (as in the window, for timings)")
        ->check(CLI::IsMember({"lockstep", "async"}));
    // The installed version a run pretends to be: what an update changes can then be replayed
    // (the review flag is kept per version). It names a preference key and goes into reports.
    app.add_option("--app-version", cl.appVersion,
                   "The application version the run reports (default: this build's)")
        ->check(CLI::Validator(
            [](const std::string& v) {
                // Emptiness needs its own test, because find_first_not_of finds nothing wrong in
                // an empty text. "1.2-rc+4" passes; "1/2" fails at the slash.
                bool plain =
                    !v.empty() && v.size() <= 32 &&
                    v.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-+") == std::string::npos;
                // A CLI11 validator reports success with an empty string and failure with the
                // message to show.
                return plain ? std::string()
                             : std::string("a version of 1 to 32 letters, digits, '.', '-' "
                                           "or '+'");
            },
            "VERSION"));
    app.set_version_flag("--version", FINDLET_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success derives from ParseError, so this handler must come first; otherwise --help would
        // end as bad usage.
        return app.exit(e); // --help, --version
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }
    // An overflowing number is refused as well: 18446744073709551616 is one too many for 64 bits.
    if (!cl.seedText.empty() && !ParseSeed(cl.seedText, cl.seed))
        return Fail("--seed wants a whole number from 0 to 18446744073709551615, not " +
                    cl.seedText);

    try {
        return Run(cl);
    } catch (const std::exception& e) {
        return Fail(std::string("unexpected error: ") + e.what());
    }
}
