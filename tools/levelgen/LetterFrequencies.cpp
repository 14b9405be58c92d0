/*
 * Tallies the letters of words and draws letters at random in proportion to those tallies.
 */
#include "LetterFrequencies.h"

#include <algorithm>
#include <numeric>

#include "Rng.h"

namespace LevelGen {

void LetterFrequencies::Count(std::u16string_view word) {
    for (char16_t unit : word) {
        if (unit == u' ') continue;
        // letters_ stays sorted and counts_ runs parallel to it, so a new letter goes into both at
        // the same index.
        auto it = std::lower_bound(letters_.begin(), letters_.end(), unit);
        size_t index = size_t(it - letters_.begin());
        if (it == letters_.end() || *it != unit) {
            letters_.insert(it, unit);
            counts_.insert(counts_.begin() + long(index), 0);
        }
        ++counts_[index];
    }
}

void LetterFrequencies::Seal() {
    cumulative_.resize(counts_.size());
    std::partial_sum(counts_.begin(), counts_.end(), cumulative_.begin());
}

char16_t LetterFrequencies::Draw(Rng& rng) const {
    uint32_t pick = rng.Below(cumulative_.back());
    // Counts 2, 1, 3 give sums 2, 3, 6: picks 0 and 1 draw the first letter, 2 the second, 3 to 5
    // the third.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), pick);
    return letters_[size_t(it - cumulative_.begin())];
}

} // namespace LevelGen
