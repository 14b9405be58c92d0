#include "platform/PlayerPrefs.h"

#include "platform/Utf8.h"
#include "platform/core/CoreState.h"

namespace Platform {

namespace {
const nlohmann::ordered_json* Lookup(std::string_view key) {
    return Core::Prefs().Find(key);
}
void Store(std::string_view key, nlohmann::ordered_json value) {
    Core::Prefs().Set(key, std::move(value));
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* j = Lookup(key);
    if (!j || !j->is_number_integer()) return defaultValue;
    auto n = j->get<int64_t>();
    // A number too large for int gives the default rather than a truncated value.
    return n < INT32_MIN || n > INT32_MAX ? defaultValue : int(n);
}

// A value stored as a whole number does not count as a float and gives the default.
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* j = Lookup(key);
    return j && j->is_number_float() ? j->get<float>() : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* j = Lookup(key);
    return j && j->is_string() ? j->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Widening to double is exact, so GetFloat gets the same float back.
    Store(key, double(value));
}
// The store is written as JSON, which holds only valid UTF-8: a text from a damaged file or a
// server reply is kept with its bad bytes replaced rather than making every later save fail.
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store(key, Utf8::Sanitize(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Lookup(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Core::Prefs().Erase(key);
}

void PlayerPrefs::DeleteAll() {
    Core::Prefs().Clear();
    Core::Prefs().MarkChanged();
}

void PlayerPrefs::Save() {
    Core::Prefs().Flush();
}

nlohmann::ordered_json PlayerPrefs::Snapshot() {
    return Core::Prefs().Snapshot();
}

} // namespace Platform
