/*
 * Turns a file's state into a journal entry and back. The two writers and the reader share the
 * header constants, so changing either constant makes entries that are already stored unreadable.
 * The reader checks the name first, then the form of the entry, then its length, and returns an
 * entry only when all three hold.
 */
#include "platform/core/FileJournal.h"

#include <charconv>

namespace Platform::Core {

namespace {
constexpr std::string_view kFileHeader = "v1 file ";
constexpr std::string_view kRemoved = "v1 removed";

// Whether name is a path inside the folder: parts that are neither empty, "." nor "..".
bool InsideFolder(std::string_view name) {
    if (name.empty()) return false;
    size_t from = 0;
    // The bound is <= so that a trailing slash is caught: "a/" leaves from at 2, its size, and the
    // last part is then empty. A leading or doubled slash gives an empty part as well.
    while (from <= name.size()) {
        size_t to = name.find('/', from);
        if (to == std::string_view::npos) to = name.size();
        std::string_view part = name.substr(from, to - from);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != part.npos)
            return false;
        from = to + 1;
    }
    return true;
}
} // namespace

std::string JournalFileEntry(std::string_view bytes) {
    std::string entry(kFileHeader);
    entry += std::to_string(bytes.size());
    entry += '\n';
    entry += bytes;
    return entry;
}

std::string JournalRemovalEntry() {
    return std::string(kRemoved);
}

std::optional<JournalEntry> ReadJournalEntry(std::string_view name, std::string_view value,
                                             std::string& why) {
    if (!InsideFolder(name)) {
        why = "its name is not one of a file in the data folder";
        return std::nullopt;
    }
    if (value == kRemoved) return JournalEntry{true, {}};
    size_t newline = value.find('\n');
    if (value.substr(0, kFileHeader.size()) != kFileHeader || newline == value.npos) {
        why = "it is not an entry that this game writes";
        return std::nullopt;
    }
    // The header matched and holds no newline, so newline lies at or after its end and the
    // subtraction cannot wrap.
    std::string_view digits = value.substr(kFileHeader.size(), newline - kFileHeader.size());
    size_t length = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // Only the digits this game writes: no sign, no leading zero.
    bool written = !digits.empty() && (digits.size() == 1 || digits[0] != '0');
    // A number too large for size_t sets error, and "12x" leaves end at the x.
    if (!written || error != std::errc() || end != digits.data() + digits.size()) {
        why = "it is not an entry that this game writes";
        return std::nullopt;
    }
    std::string_view bytes = value.substr(newline + 1);
    if (bytes.size() != length) {
        why = "it holds " + std::to_string(bytes.size()) + " of its " + std::to_string(length) +
              " bytes";
        return std::nullopt;
    }
    return JournalEntry{false, std::string(bytes)};
}

} // namespace Platform::Core
