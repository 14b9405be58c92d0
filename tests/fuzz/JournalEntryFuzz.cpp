// An entry of the browser's journal of the data folder (its name, a newline, what the page
// kept): read back or refused with a reason, never a crash; what is read back is what the
// game would write for it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/FileJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string_view name = input.substr(0, newline);
    std::string_view value = newline == input.npos ? std::string_view() : input.substr(newline + 1);
    std::string why;
    auto entry = Platform::Core::ReadJournalEntry(name, value, why);
    if (!entry && why.empty()) __builtin_trap(); // a refusal always says why
    if (entry) {
        auto again = entry->removed ? Platform::Core::JournalRemovalEntry()
                                    : Platform::Core::JournalFileEntry(entry->bytes);
        if (again != value) __builtin_trap();
    }
    return 0;
}
