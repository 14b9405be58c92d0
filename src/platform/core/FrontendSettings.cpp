/*
 * Reads a frontend's settings from JSON text and checks each value before storing it. Load fetches
 * the file and hands its text to Parse, which picks a reader by key; the readers report the first
 * problem through Fail, and the message travels back up with the false result. Parse works on a
 * copy of the caller's settings, so keys that are left out keep the values they had and a failed
 * parse changes nothing but the error text.
 */
#include "platform/core/FrontendSettings.h"

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"

namespace Platform::Core {

namespace {
using Json = nlohmann::ordered_json;

// Returns false in every case, so that a reader can set the message and give up in a single return
// statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The type is tested before get, which throws when the value is not a string. The key serves the
// message only, since the caller has already found the value.
bool ReadText(const Json& j, const char* key, std::string& out, std::string& error) {
    if (!j.is_string() || j.get<std::string>().empty())
        return Fail(error, std::string("\"") + key + "\" must be a non-empty text");
    out = j.get<std::string>();
    return true;
}

bool ReadInset(const Json& j, const char* key, float& out, std::string& error) {
    if (!j.is_number() || j.get<double>() < 0)
        return Fail(error, std::string("\"safeArea\".\"") + key + "\" must be a number >= 0");
    out = j.get<float>();
    return true;
}
// A number of the "ads" object within [min, max].
template <class T>
bool ReadAdNumber(const Json& j, const std::string& key, double min, double max, T& out,
                  std::string& error) {
    // Going through int64_t prints a bound as 3600 and not 3600.0; a fractional bound would lose
    // its fraction in the message.
    auto text = [](double v) { return Json(int64_t(v)).dump(); }; // the bounds are whole
    // Both bounds are inclusive. The range test is written as a negated "inside", so a value that
    // compares false with everything is refused too.
    if (!j.is_number() || !(j.get<double>() >= min && j.get<double>() <= max))
        return Fail(error, "\"ads\".\"" + key + "\" must be a number from " + text(min) + " to " +
                               text(max));
    out = T(j.get<double>());
    return true;
}

// Values are stored as they are read, so those before a bad key stay in ads on failure. That does
// no harm because Parse passes its working copy, which it then drops.
bool ReadAds(const Json& j, AdSettings& ads, std::string& error) {
    if (!j.is_object())
        return Fail(
            error,
            "\"ads\" must be {\"fill\", \"loadSeconds\", \"failureRate\", \"videoSeconds\"}");
    constexpr double kHour = 3600;
    for (auto& [key, value] : j.items()) {
        // Just one branch runs for a key. An unknown key ends in Fail, whose false makes ok false
        // like a value out of range. The shortest video is 1 second, whereas the other three
        // numbers may be 0.
        bool ok =
            key == "fill"           ? ReadAdNumber(value, key, 0, 1, ads.fill, error)
            : key == "loadSeconds"  ? ReadAdNumber(value, key, 0, kHour, ads.loadSeconds, error)
            : key == "failureRate"  ? ReadAdNumber(value, key, 0, 1, ads.failureRate, error)
            : key == "videoSeconds" ? ReadAdNumber(value, key, 1, 120, ads.videoSeconds, error)
                                    : Fail(error, "unknown key \"ads\".\"" + key + "\"");
        if (!ok) return false;
    }
    return true;
}

bool ReadBackend(const Json& j, BackendSettings& out, std::string& error) {
    if (!j.is_object()) return Fail(error, "\"backend\" must be an object");
    // Pairs each text key with the member it fills, so another text setting needs just a row here.
    // The key and the member may differ in name, as "namespace" and databaseNamespace do.
    const std::pair<const char*, std::string BackendSettings::*> texts[] = {
        {"databaseUrl", &BackendSettings::databaseUrl},
        {"authUrl", &BackendSettings::authUrl},
        {"tokenUrl", &BackendSettings::tokenUrl},
        {"apiKey", &BackendSettings::apiKey},
        {"namespace", &BackendSettings::databaseNamespace},
        {"analyticsUrl", &BackendSettings::analyticsUrl},
    };
    for (auto& [key, value] : j.items()) {
        if (key == "timeoutSeconds") {
            // Zero is refused and 600 accepted, unlike the ad numbers, whose lower bound is itself
            // allowed.
            if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > 600)
                return Fail(error, "\"backend\".\"timeoutSeconds\" must be a number in (0, 600]");
            out.timeoutSeconds = value.get<double>();
            continue;
        }
        if (key == "plainFetch") {
            if (!value.is_boolean())
                return Fail(error, "\"backend\".\"plainFetch\" must be true or false");
            out.plainFetch = value.get<bool>();
            continue;
        }
        bool known = false;
        // The names in the table differ, so at most one row matches. Unlike ReadText, this accepts
        // an empty text.
        for (auto& [name, member] : texts) {
            if (key != name) continue;
            if (!value.is_string())
                return Fail(error, "\"backend\".\"" + key + "\" must be a text");
            out.*member = value.get<std::string>();
            known = true;
        }
        if (!known) return Fail(error, "unknown key \"backend\".\"" + key + "\"");
    }
    return true;
}
} // namespace

// A file that cannot be read is an error here, not a reason to fall back on defaults. Parse knows
// nothing of the path, so Load puts it in front of the message; out is unchanged on either
// failure.
bool FrontendSettings::Load(const std::string& path, FrontendSettings& out, std::string& error) {
    auto text = FileSystem::ReadFile(path);
    if (!text) return Fail(error, "cannot read the settings file " + path);
    if (!Parse(*text, out, error)) {
        error = "settings file " + path + ": " + error;
        return false;
    }
    return true;
}

// The match is exact, so "GPU" is refused, and out keeps its value when the name is unknown.
bool FrontendSettings::ParseRenderer(const std::string& name, RendererChoice& out) {
    if (name == "software")
        out = RendererChoice::Software;
    else if (name == "gpu")
        out = RendererChoice::Gpu;
    else
        return false;
    return true;
}

bool FrontendSettings::Parse(const std::string& text, FrontendSettings& out, std::string& error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line tests.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(error, "not a JSON object");
    FrontendSettings s = out;
    for (auto& [key, value] : j.items()) {
        if (key == "language") {
            if (!ReadText(value, "language", s.locale.language, error)) return false;
        } else if (key == "region") {
            if (!ReadText(value, "region", s.locale.region, error)) return false;
        } else if (key == "errorWebhook") {
            if (!ReadText(value, "errorWebhook", s.errorWebhook, error)) return false;
        } else if (key == "renderer") {
            // The string test must come first, because get would throw on a number or an object.
            if (!value.is_string() || !ParseRenderer(value.get<std::string>(), s.renderer))
                return Fail(error, "\"renderer\" must be \"software\" or \"gpu\"");
        } else if (key == "network") {
            if (!value.is_boolean()) return Fail(error, "\"network\" must be true or false");
            s.network = value.get<bool>();
        } else if (key == "screen") {
            // The order matters: the array and its size are checked before indexing, and the type
            // before get. Whole numbers only, so 720.5 and even 720.0 are refused, and the upper
            // limit keeps each size exact as a float.
            if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
                !value[1].is_number_integer() || value[0].get<int64_t>() <= 0 ||
                value[1].get<int64_t>() <= 0 || value[0].get<int64_t>() > 100000 ||
                value[1].get<int64_t>() > 100000)
                return Fail(error, "\"screen\" must be [width, height] in whole pixels");
            s.screenPixels = {float(value[0].get<int64_t>()), float(value[1].get<int64_t>())};
        } else if (key == "safeArea") {
            if (!value.is_object())
                return Fail(error, "\"safeArea\" must be {\"top\", \"bottom\"}");
            // Either edge may be left out and then keeps its value, so an empty object is valid.
            for (auto& [edge, inset] : value.items()) {
                if (edge == "top") {
                    if (!ReadInset(inset, "top", s.safeTop, error)) return false;
                } else if (edge == "bottom") {
                    if (!ReadInset(inset, "bottom", s.safeBottom, error)) return false;
                } else {
                    return Fail(error, "unknown key \"safeArea\".\"" + edge + "\"");
                }
            }
        } else if (key == "ads") {
            if (!ReadAds(value, s.ads, error)) return false;
        } else if (key == "backend") {
            if (!ReadBackend(value, s.backend, error)) return false;
        } else {
            // An unknown key fails the whole parse, so a misspelt setting is reported and not
            // silently ignored.
            return Fail(error, "unknown key \"" + key + "\"");
        }
    }
    // The one place where out changes, reached only after every key has passed.
    out = s;
    return true;
}

} // namespace Platform::Core
