#pragma once
// Word boundaries in Thai, which is written without spaces between words, from libthai's
// dictionary. When the dictionary cannot be opened the breaker finds no boundaries and says so,
// and the layout falls back to breaking between clusters.

#include <mutex>
#include <string_view>
#include <vector>

struct _ThBrk; // libthai's breaker, kept out of this header

namespace Platform::Sdl {

class ThaiWordBreaker {
public:
    // The process's breaker on the installed dictionary, opened on first use; a failure is
    // logged once.
    static ThaiWordBreaker& Shared();

    // dictionaryPath null: the installed dictionary.
    explicit ThaiWordBreaker(const char* dictionaryPath);
    ~ThaiWordBreaker();
    ThaiWordBreaker(const ThaiWordBreaker&) = delete;
    ThaiWordBreaker& operator=(const ThaiWordBreaker&) = delete;

    bool Available() const { return brk_ != nullptr; }

    // Offsets into text, in ascending order and each strictly inside it, where a new word
    // starts. Empty when the dictionary is not available.
    std::vector<size_t> WordStarts(std::u32string_view text);

private:
    _ThBrk* brk_ = nullptr;
    std::mutex mutex_; // libthai keeps working state in the breaker
};

} // namespace Platform::Sdl
