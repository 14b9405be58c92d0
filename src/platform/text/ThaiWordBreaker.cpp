/*
 * Turns a run of Thai text into the offsets where words begin, by asking libthai's dictionary
 * breaker under a lock and keeping only the offsets inside the text. A failed open is tolerated,
 * and WordStarts then returns nothing.
 */
#include "platform/text/ThaiWordBreaker.h"

#include <thai/thwbrk.h>

#include <string>

#include "platform/Log.h"

namespace Platform::Sdl {

ThaiWordBreaker& ThaiWordBreaker::Shared() {
    static ThaiWordBreaker shared(nullptr);
    return shared;
}

ThaiWordBreaker::ThaiWordBreaker(const char* dictionaryPath) : brk_(th_brk_new(dictionaryPath)) {
    if (!brk_)
        Log::Warning(
            std::string("Thai word breaking is off: libthai could not open its dictionary") +
            (dictionaryPath ? std::string(" ") + dictionaryPath : std::string()) +
            "; Thai lines break between clusters");
}

ThaiWordBreaker::~ThaiWordBreaker() {
    if (brk_) th_brk_delete(brk_);
}

std::vector<size_t> ThaiWordBreaker::WordStarts(std::u32string_view text) {
    std::vector<size_t> starts;
    if (!brk_ || text.size() < 2) return starts;
    std::wstring wide(text.begin(), text.end()); // thwchar_t is the platform's UCS-4 wchar_t
    std::vector<int> positions(text.size());
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        count = th_brk_wc_find_breaks(brk_, wide.c_str(), positions.data(), positions.size());
    }
    // A break at 0 or at the end starts no inner word: for 6 characters, positions 0, 3 and 6
    // leave only 3. A negative count skips the loop.
    for (int k = 0; k < count; ++k)
        if (positions[k] > 0 && size_t(positions[k]) < text.size()) starts.push_back(positions[k]);
    return starts;
}

} // namespace Platform::Sdl
