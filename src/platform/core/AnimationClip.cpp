/*
 * Reads animation clips from JSON, works out a track's value at a given time, and caches loaded
 * clips. Load fetches the text and hands it to Parse, which reads each track through ReadTrack,
 * ReadKey and ReadValue; the first problem stops the reading, and its message travels up through
 * `error`. Unknown fields are refused at each level, so a misspelt name shows up as an error.
 * ValueAt relies on what the parsing ensures: at least one key, times that never fall, and values
 * of one type within a track.
 */
#include "platform/core/AnimationClip.h"

#include <algorithm>
#include <map>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace Platform {

namespace {
// Names are matched exactly, so "Scale" with a capital is refused.
const std::map<std::string, AnimationClip::Property, std::less<>> kProperties{
    {"scale", AnimationClip::Property::Scale},   {"alpha", AnimationClip::Property::Alpha},
    {"pos", AnimationClip::Property::Pos},       {"color", AnimationClip::Property::Color},
    {"sprite", AnimationClip::Property::Sprite},
};

const std::map<std::string, Ease, std::less<>> kEases{
    {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"OutBounce", Ease::OutBounce},
    {"OutElastic", Ease::OutElastic},
};

// The property decides which JSON form is accepted and which alternative of the variant `out` ends
// up holding. Lerp and the code that writes values to nodes rely on that pairing. `out` is
// assigned after a successful read, so a failure leaves it alone.
bool ReadValue(const Json& j, AnimationClip::Property p, AnimationClip::Value& out,
               std::string& error) {
    switch (p) {
    case AnimationClip::Property::Scale:
    case AnimationClip::Property::Pos: {
        Vec2 v;
        if (!ReadJson(j, v, error)) return false;
        out = v;
        return true;
    }
    case AnimationClip::Property::Alpha: {
        float f = 0;
        if (!ReadJson(j, f, error)) return false;
        out = f;
        return true;
    }
    case AnimationClip::Property::Color: {
        Color c;
        if (!ReadJson(j, c, error)) return false;
        out = c;
        return true;
    }
    case AnimationClip::Property::Sprite: {
        std::string s;
        if (!ReadJson(j, s, error)) return false;
        out = s;
        return true;
    }
    }
    return false;
}

bool ReadKey(const Json& j, AnimationClip::Property p, AnimationClip::Key& key,
             std::string& error) {
    // The contains checks must come before the indexing below: reading a missing field of a const
    // Json object is undefined.
    if (!j.is_object() || !j.contains("t") || !j.contains("value")) {
        error = "a key is {\"t\": seconds, \"value\": ..., \"ease\": name}";
        return false;
    }
    for (auto& [k, v] : j.items())
        if (k != "t" && k != "value" && k != "ease") {
            error = "unknown key field \"" + k + "\"";
            return false;
        }
    if (!ReadJson(j["t"], key.time, error) || !ReadValue(j["value"], p, key.value, error))
        return false;
    if (j.contains("ease")) {
        // A value that is not a text is treated like an unknown name, because get<std::string>
        // would throw on it.
        auto it = j["ease"].is_string() ? kEases.find(j["ease"].get<std::string>()) : kEases.end();
        if (it == kEases.end()) {
            error = "unknown ease " + j["ease"].dump();
            return false;
        }
        key.ease = it->second;
    }
    return true;
}

bool ReadTrack(const Json& j, AnimationClip::Track& track, std::string& error) {
    if (!j.is_object()) {
        error = "a track is an object";
        return false;
    }
    for (auto& [k, v] : j.items())
        if (k != "path" && k != "property" && k != "keys") {
            error = "unknown track field \"" + k + "\"";
            return false;
        }
    if (j.contains("path") && !ReadJson(j["path"], track.path, error)) return false;
    auto prop = j.contains("property") && j["property"].is_string()
                    ? kProperties.find(j["property"].get<std::string>())
                    : kProperties.end();
    if (prop == kProperties.end()) {
        error = "a track needs a property: scale, alpha, pos, color or sprite";
        return false;
    }
    // The property has to be known before the keys are read, since it settles the form of their
    // values.
    track.property = prop->second;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        error = "a track needs a non-empty array of keys";
        return false;
    }
    for (auto& k : j["keys"]) {
        AnimationClip::Key key;
        if (!ReadKey(k, track.property, key, error)) return false;
        // Equal times are allowed and make a jump: with keys at 0, 0.5 and 0.5, ValueAt(0.5) gives
        // the value of the last one.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            error = "keys must be in order of time";
            return false;
        }
        track.keys.push_back(std::move(key));
    }
    return true;
}

// `a` and `b` must hold the same alternative, otherwise std::get throws.
AnimationClip::Value Lerp(const AnimationClip::Value& a, const AnimationClip::Value& b, float k) {
    if (auto* f = std::get_if<float>(&a)) return *f + (std::get<float>(b) - *f) * k;
    if (auto* v = std::get_if<Vec2>(&a)) return Vec2::Lerp(*v, std::get<Vec2>(b), k);
    if (auto* c = std::get_if<Color>(&a)) return Color::Lerp(*c, std::get<Color>(b), k);
    return a; // sprites switch at each key
}
} // namespace

AnimationClip::Value AnimationClip::Track::ValueAt(float time) const {
    // Before the first key its value holds. Returning here also guarantees that the search below
    // never yields keys.begin(), so `next - 1` exists.
    if (time <= keys.front().time) return keys.front().value;
    // Finds the first key later than `time`. With keys at 0, 0.5 and 1 and a time of 0.75, `next`
    // is the key at 1 and `from` the one at 0.5, so k = 0.25 / 0.5 = 0.5; values 10 and 20 then
    // give 15 under a linear ease.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    if (next == keys.end()) return keys.back().value;
    const Key& from = *(next - 1);
    float span = next->time - from.time;
    float k = span > 0 ? (time - from.time) / span : 1;
    return Lerp(from.value, next->value, Evaluate(from.ease, k));
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const Json& json, std::string name,
                                                          std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (!json.is_object()) {
        error = "a clip is a JSON object";
        return nullptr;
    }
    for (auto& [k, v] : json.items())
        if (k != "duration" && k != "loop" && k != "tracks") {
            error = "unknown clip field \"" + k + "\"";
            return nullptr;
        }
    if (json.contains("loop") && !ReadJson(json["loop"], clip->loop, error)) return nullptr;
    if (!json.contains("tracks") || !json["tracks"].is_array()) {
        error = "a clip needs an array of tracks";
        return nullptr;
    }
    float lastKey = 0;
    for (size_t i = 0; i < json["tracks"].size(); ++i) {
        Track track;
        if (!ReadTrack(json["tracks"][i], track, error)) {
            error = "track " + std::to_string(i) + ": " + error;
            return nullptr;
        }
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // Without a "duration" the clip ends with its latest key: tracks ending at 0.3 and 0.5 give
    // 0.5. A given duration wins even when it is shorter, and the Animator then never plays the
    // keys beyond it. An empty array of tracks is valid and gives 0.
    clip->duration = lastKey;
    if (json.contains("duration") && !ReadJson(json["duration"], clip->duration, error))
        return nullptr;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& resourcePath) {
    std::string path = resourcePath.starts_with("anim/") ? resourcePath : "anim/" + resourcePath;
    // Keyed by the resource folder too, so that tests with their own folders never mix clips.
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    std::string key = Resources::Root() + "|" + path;
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<const AnimationClip> clip;
    if (auto text = Resources::LoadText(path)) {
        // The last argument turns exceptions off, so bad text comes back as a discarded value,
        // which is tested next.
        Json json = Json::parse(*text, nullptr, false);
        std::string error = json.is_discarded() ? "not valid JSON" : "";
        // substr(5) drops "anim/", so the clip carries the same name whichever way the caller
        // wrote the path.
        if (error.empty()) clip = Parse(json, path.substr(5), error);
        if (!clip) Log::Error("Animation clip " + path + ": " + error);
    }
    // Failures are stored too, as null, so later calls neither read the file again nor repeat the
    // message; a file mended while the program runs is not picked up.
    cache[key] = clip;
    return clip;
}

} // namespace Platform
