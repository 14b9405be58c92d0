/*
 * Turns the JSON settings resource into one cached BuildSetting and answers which market is in
 * force. market() consults the platform's override first and otherwise goes through singleton(),
 * which runs Load once and keeps the result until an engine reset empties the cache. An absent or
 * wrongly typed entry keeps its default, so callers always receive an object.
 */
#include "app/BuildSetting.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace App {

namespace {
// The match is exact and case-sensitive: "Korea" gives None, and market() then returns that None
// without falling back to the asset.
BuildSetting::EMarket MarketNamed(const std::string& name) {
    if (name == "korea") return BuildSetting::EMarket::Korea;
    if (name == "global") return BuildSetting::EMarket::Global;
    if (name == "japan") return BuildSetting::EMarket::Japan;
    return BuildSetting::EMarket::None;
}

std::string TextOf(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

BuildSetting Load() {
    BuildSetting setting;
    auto text = Platform::Resources::LoadText("BuildSetting");
    // With false as the last argument a syntax error yields a discarded value instead of an
    // exception; that is no object, so it takes the exit below.
    auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        Platform::Log::Error("[BuildSetting] the resource BuildSetting is missing or not a JSON "
                             "object: market None");
        return setting;
    }
    auto market = json.find("market");
    if (market != json.end() && market->is_number_integer()) {
        int value = market->get<int>();
        // Only numbers with an enumerator are cast: 3 becomes Japan, 4 leaves None.
        if (value >= 0 && value <= int(BuildSetting::EMarket::Japan))
            setting.marketOfAsset = BuildSetting::EMarket(value);
    }
    setting.package_kr = TextOf(json, "package_kr");
    setting.package_jp = TextOf(json, "package_jp");
    setting.package_gl = TextOf(json, "package_gl");
    return setting;
}
} // namespace

namespace {
std::optional<BuildSetting> loaded;
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { loaded.reset(); });
} // namespace

const BuildSetting& BuildSetting::singleton() {
    if (!loaded) loaded = Load();
    return *loaded;
}

BuildSetting::EMarket BuildSetting::market() {
    const auto& chosen = Platform::BuildSettings::Market();
    if (!chosen.empty()) return MarketNamed(chosen);
    return singleton().marketOfAsset;
}

} // namespace App
