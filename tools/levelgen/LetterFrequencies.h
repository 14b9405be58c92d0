#pragma once
// How often each letter (or syllable) occurs in a language's words, for filling the cells that no
// word uses: fill drawn from the same mix lets no hidden word stand out by its letters.

#include <cstdint>
#include <string>
#include <vector>

namespace LevelGen {

class Rng;

class LetterFrequencies {
public:
    void Count(std::u16string_view word);
    // Call once after the last Count and before Draw.
    void Seal();
    char16_t Draw(Rng& rng) const;
    size_t LetterCount() const { return letters_.size(); }

private:
    std::vector<char16_t> letters_;
    std::vector<uint32_t> counts_;
    std::vector<uint32_t> cumulative_;
};

} // namespace LevelGen
