#pragma once
// The browser's journal of the data folder: the page keeps each file written whole in
// localStorage, under the file's name inside the folder, until IndexedDB holds its copy, and
// the next start writes the entries back over that copy. An entry is a line saying what it is,
// then the file's bytes: "v1 file LENGTH\n" + bytes, or "v1 removed".

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

struct JournalEntry {
    bool removed = false;
    std::string bytes; // the file's whole content, unless removed
};

// The entry of a file written whole, and of a removed one.
std::string JournalFileEntry(std::string_view bytes);
std::string JournalRemovalEntry();

// The entry stored for `name`, or nothing, with why, when it is not one this game writes: cut
// off or longer than it says, of another format, or named for no file of the folder (an empty,
// "." or ".." part, or a name from the root).
std::optional<JournalEntry> ReadJournalEntry(std::string_view name, std::string_view value,
                                             std::string& why);

} // namespace Platform::Core
