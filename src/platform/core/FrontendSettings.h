#pragma once
// The device a run pretends to be, from the --settings JSON file: language and region, the
// screen in pixels, the safe area (a notch), whether the network is reachable, how the ads
// simulator serves adverts, and where the online backend lives.

#include <string>

#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/Math.h"

namespace Platform::Core {

// How the desktop's ads simulator behaves: the share of loads that get an advert, how long a
// load takes, the share of shown videos that break off before the reward, and a video's length.
struct AdSettings {
    double fill = 1;
    float loadSeconds = 1;
    double failureRate = 0;
    float videoSeconds = 5;
};

// Which SDL renderer draws the window: the one that is fast on this machine, or a fixed one.
enum class RendererChoice { Automatic, Software, Gpu };

struct FrontendSettings {
    DeviceLocale locale{"en", "US"};
    Vec2 screenPixels{720, 1280};
    float safeTop = 0, safeBottom = 0; // screen pixels
    bool network = true;
    AdSettings ads;
    BackendSettings backend;
    std::string errorWebhook; // the address error reports are posted to; empty sends none
    RendererChoice renderer = RendererChoice::Automatic;

    // Reads a settings file: {"language", "region", "safeArea": {"top", "bottom"},
    // "screen": [w, h], "network", "ads": {"fill", "loadSeconds", "failureRate",
    // "videoSeconds"}, "backend": {"databaseUrl", "authUrl", "tokenUrl", "apiKey", "namespace",
    // "analyticsUrl", "plainFetch", "timeoutSeconds"}, "errorWebhook", "renderer"}; keys left out
    // keep their defaults. False with a one-line reason for an unreadable file, a wrong type or an
    // unknown key.
    static bool Load(const std::string& path, FrontendSettings& out, std::string& error);
    static bool Parse(const std::string& text, FrontendSettings& out, std::string& error);
    // "software" or "gpu", as the settings file and the command line name them.
    static bool ParseRenderer(const std::string& name, RendererChoice& out);
};

} // namespace Platform::Core
