/*
 * Keeps a JSON tree in memory and writes all of it back to its file on each change. Open loads the
 * state and sets the file name, so it has to run before the tree is used. ParsePath turns a
 * request path into keys; a change then takes the mutex, edits through SetLocked and stores
 * through SaveLocked, which hands the text to WriteAtomic. The two Locked helpers rely on their
 * caller holding the mutex, which is not recursive.
 */
#include "DatabaseTree.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace FindletBackend {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes are compared unsigned, so those from 0x80 up, as in UTF-8 letters, pass; as signed chars
// they would count as below 0x20.
bool ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '.' || c == '$' || c == '#' || c == '[' ||
            c == ']')
            return false;
    return true;
}

// nullopt means that the file did not open; an empty file gives an empty string, which Open
// refuses as not JSON.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Temporary file in the same folder, fsynced, renamed over the old one.
bool WriteAtomic(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // A write may take only part of the bytes, so each pass goes on from done; an error leaves
    // done short, which the next check catches.
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    // Flushed before the rename, so that the real name does not come to point at data still
    // unwritten.
    bool ok = done == bytes.size() && fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failure.
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Empty arrays, empty strings, 0 and false count as values and stay in the tree.
bool Blank(const Json& j) {
    return j.is_null() || (j.is_object() && j.empty());
}

} // namespace

std::optional<std::vector<std::string>> DatabaseTree::ParsePath(std::string_view path) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= path.size()) {
        // Splitting comes before decoding, so %2F does not separate keys; it becomes a slash
        // within one, which ValidKey refuses. An empty path gives no keys and names the root.
        size_t slash = path.find('/', start);
        std::string_view raw = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
        if (raw.empty()) continue; // "a//b" and a leading or trailing "/" name the same node
        std::string key;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                int hi = HexValue(raw[i + 1]), lo = HexValue(raw[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                key += char(hi * 16 + lo);
                i += 2;
            } else if (raw[i] == '%') {
                return std::nullopt;
            } else {
                key += raw[i];
            }
        }
        if (!ValidKey(key)) return std::nullopt;
        keys.push_back(std::move(key));
    }
    return keys;
}

bool DatabaseTree::Open(const std::string& dataFile, const std::string& seedFile,
                        std::string& error) {
    std::lock_guard lock(mutex_);
    file_ = dataFile;
    bool fromSeed = false;
    auto text = ReadWhole(dataFile);
    if (!text && !seedFile.empty()) {
        text = ReadWhole(seedFile);
        if (!text) {
            error = "cannot read the seed file " + seedFile;
            return false;
        }
        fromSeed = true;
    }
    if (!text) return SaveLocked() || (error = "cannot write " + dataFile, false);
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = (fromSeed ? seedFile : dataFile) + " is not a JSON object";
        return false;
    }
    // The file holds the tree and the list of devices that got the new-device gifts; a seed
    // holds the tree and the gifts.
    if (j.contains("tree") && j["tree"].is_object()) root_ = j["tree"];
    if (j.contains("new_device_messages") && j["new_device_messages"].is_object())
        newDeviceGifts_ = j["new_device_messages"];
    if (j.contains("gifted_devices") && j["gifted_devices"].is_array())
        giftedDevices_ = j["gifted_devices"];
    // Once this is saved the data file exists, and later starts on it leave the seed unread.
    if (fromSeed && !SaveLocked()) {
        error = "cannot write " + dataFile;
        return false;
    }
    return true;
}

// Returns a copy made under the lock, or null when a key is missing or the path runs on below a
// plain value.
Json DatabaseTree::Get(const std::vector<std::string>& path) {
    std::lock_guard lock(mutex_);
    const Json* node = &root_;
    for (auto& key : path) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return *node;
}

void DatabaseTree::SetLocked(const std::vector<std::string>& path, const Json& value) {
    if (path.empty()) {
        root_ = value.is_object() ? value : Json::object();
        return;
    }
    // chain[i] is the node reached by the first i keys. ordered_json members sit in a vector and
    // can move on an insert, so each pointer is taken after its parent's insert.
    std::vector<Json*> chain{&root_};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Json& parent = *chain.back();
        if (!parent.is_object()) parent = Json::object();
        chain.push_back(&parent[path[i]]);
    }
    Json& parent = *chain.back();
    if (!parent.is_object()) parent = Json::object();
    if (Blank(value))
        parent.erase(path.back());
    else
        parent[path.back()] = value;
    // Parents left empty are removed.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        // Removing messages/d1/m1, the only message, empties d1, then messages, and both go; the
        // root itself stays as an empty object.
        if (!Blank(*chain[i])) break;
        chain[i - 1]->erase(path[i - 1]);
    }
}

bool DatabaseTree::Put(const std::vector<std::string>& path, const Json& value) {
    std::lock_guard lock(mutex_);
    SetLocked(path, value);
    return SaveLocked();
}

// Merges one level deep: each member replaces the whole child of that name, and a null one removes
// it. One lock and one save cover them all.
bool DatabaseTree::Patch(const std::vector<std::string>& path, const Json& members) {
    std::lock_guard lock(mutex_);
    for (auto& [key, value] : members.items()) {
        auto child = path;
        child.push_back(key);
        SetLocked(child, value);
    }
    return SaveLocked();
}

bool DatabaseTree::Delete(const std::vector<std::string>& path) {
    std::lock_guard lock(mutex_);
    SetLocked(path, nullptr);
    return SaveLocked();
}

void DatabaseTree::GiveNewDeviceGifts(const std::string& deviceId) {
    std::lock_guard lock(mutex_);
    if (newDeviceGifts_.empty() || !ValidKey(deviceId)) return;
    for (auto& id : giftedDevices_)
        if (id == deviceId) return;
    // The device stays on this list, so gifts it deletes later are not given again.
    giftedDevices_.push_back(deviceId);
    for (auto& [id, message] : newDeviceGifts_.items())
        SetLocked({"messages", deviceId, id}, message);
    SaveLocked();
}

bool DatabaseTree::SaveLocked() {
    Json file = Json::object();
    file["tree"] = root_;
    // The gifts are stored too, since the seed they came from is not read again.
    file["new_device_messages"] = newDeviceGifts_;
    file["gifted_devices"] = giftedDevices_;
    return WriteAtomic(file_, file.dump(1, '\t'));
}

} // namespace FindletBackend
