/*
 * Picks the engine state behind the facades and moves preferences between a JSON file and memory.
 * Opening streams the text through a SAX handler into an entry list, with a hash index that maps
 * each live key to its slot. Lookups and edits go through the index, and a flush turns the list
 * back into a JSON object. Clearing a filled store counts as a change, so opening and closing
 * lower the changed flag after it. Closing flushes first, while the path is still known.
 */
#include "platform/core/CoreState.h"

#include <functional>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"

namespace Platform::Core {

EngineState& State() {
    if (auto* engine = EngineCore::Get()) return engine->state();
    static EngineState detached;
    return detached;
}

namespace {
// Collects the top-level numbers and texts of a JSON object as they stream past, without
// building the document: an ordered object would search its keys on every insert.
class TopLevelValues : public nlohmann::json_sax<PrefsStore::Value> {
public:
    using Value = PrefsStore::Value;
    explicit TopLevelValues(std::function<void(std::string, Value)> put) : put_(std::move(put)) {}

    bool null() override { return Scalar(nullptr, false); }
    bool boolean(bool) override { return Scalar(nullptr, false); }
    bool number_integer(number_integer_t v) override { return Scalar(v, true); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v, true); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v, true); }
    bool string(string_t& v) override { return Scalar(v, true); }
    bool binary(binary_t&) override { return Scalar(nullptr, false); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& v) override {
        // Deeper keys must not replace the pending one. In {"a":{"b":1},"c":2} the key b arrives
        // at depth 2 and is ignored, its 1 is dropped by Scalar, and only c=2 reaches the store.
        if (depth_ == 1) key_ = std::move(v);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // False stops the parser and makes sax_parse fail; Read then discards the pairs already
        // put.
        return false;
    }
    bool isObject() const { return object_; }

private:
    bool Scalar(Value v, bool kept) {
        if (depth_ == 0) return false; // a bare value is not a store
        if (depth_ == 1 && kept) put_(std::move(key_), std::move(v));
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0) {
            if (!object) return false;
            object_ = true;
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    std::function<void(std::string, Value)> put_;
    std::string key_;
    int depth_ = 0;
    bool object_ = false;
};
} // namespace

void PrefsStore::Open(const std::string& path) {
    path_ = path;
    Clear();
    changed_ = false;
    writable_ = true;
    auto file = FileSystem::Read(path);
    if (file.status == FileSystem::ReadResult::Status::Failed) {
        // The settings in it may be sound: this run must not replace them with defaults.
        writable_ = false;
        Log::Error("Cannot read the preferences file " + path + ": " + file.error +
                   "; using defaults, and the file is not written in this run");
        return;
    }
    // A missing file is neither failed nor ok, so the store stays empty and unchanged, and nothing
    // is written until a key is set.
    if (file.ok() && !Read(file.bytes)) {
        auto backup = FileSystem::KeepBackup(path, file.bytes);
        Log::Error("Preferences file " + path + " is not a JSON object; using defaults" +
                   (backup ? "; its content is kept in " + *backup : std::string()));
    }
}

bool PrefsStore::Read(std::string_view text) {
    Clear();
    changed_ = false;
    TopLevelValues values(
        [this](std::string key, Value value) { Put(std::move(key), std::move(value)); });
    if (!Value::sax_parse(text, &values) || !values.isObject()) {
        Clear();
        // Rewritten at the next save, so the damage does not outlive this run.
        changed_ = true;
        return false;
    }
    return true;
}

void PrefsStore::Close() {
    Flush();
    path_.clear();
    Clear();
    changed_ = false;
    writable_ = true;
}

void PrefsStore::Flush() {
    if (!changed_ || path_.empty() || !writable_) return;
    // A failed write leaves changed_ raised, so the next flush tries again. The replace handler
    // substitutes invalid UTF-8 in a text, where the default one would throw.
    if (FileSystem::WriteFileAtomic(
            path_, Snapshot().dump(2, ' ', false, Value::error_handler_t::replace) + "\n"))
        changed_ = false;
    else
        Log::Error("Could not write the preferences file " + path_);
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto it = index_.find(key);
    // Points into entries_, so adding a key or clearing the store can invalidate it.
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void PrefsStore::Put(std::string key, Value value) {
    // A known key keeps its slot, so a repeated key takes its last value at its first position.
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the new entry's slot, and the key is copied here before the
    // next line moves it.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

void PrefsStore::Set(std::string_view key, Value value) {
    // Numbers compare across types: setting 1.0 over a stored 1 changes nothing, and the integer
    // stays.
    if (const Value* old = Find(key); old && *old == value) return;
    Put(std::string(key), std::move(value));
    changed_ = true;
}

void PrefsStore::Erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    // The slot remains so that later slots keep their numbers: erasing b from a, b, c leaves c at
    // 2. Adding b again appends it at 3.
    entries_[it->second].second = Value(Value::value_t::discarded);
    index_.erase(it);
    changed_ = true;
}

void PrefsStore::Clear() {
    if (!entries_.empty()) changed_ = true;
    entries_.clear();
    index_.clear();
}

PrefsStore::Value PrefsStore::Snapshot() const {
    Value out = Value::object();
    // Appended straight to the object's list: the keys are already unique.
    auto& list = static_cast<std::vector<std::pair<const std::string, Value>>&>(
        out.get_ref<Value::object_t&>());
    list.reserve(index_.size());
    for (const auto& [key, value] : entries_)
        if (!value.is_discarded()) list.emplace_back(key, value);
    return out;
}

} // namespace Platform::Core
