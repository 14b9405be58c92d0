/*
 * Builds a square word search board by trial: PickWords chooses the words, PlaceWords sets them on
 * the grid, and FillAndSeparate adds random letters until each word reads only once and no blocked
 * word shows. A stage that fails makes Build start over with new words. The stages share picked_,
 * placements_, cells_ and axes_, each relying on what the one before left, so their order is
 * fixed. Days of last use carry over from board to board, which spaces out repeats.
 */
#include "BoardBuilder.h"

#include <algorithm>
#include <climits>

#include "Difficulty.h"
#include "Text.h"

namespace LevelGen {

namespace {

constexpr int kBoardAttempts = 400;
constexpr int kWordPicks = 80;
constexpr int kRandomPlacements = 40;
constexpr int kSeparationRounds = 400;

// Opposite directions must stand four apart in kSteps: 1 and 5 both give axis 1, so a word and one
// running against it count as the same line.
int Axis(int direction) {
    return direction % 4;
}

// Either word inside the other, either way round: the shorter would be read a second time in the
// longer's line.
bool Overlaps(const std::u16string& a, const std::u16string& b) {
    const std::u16string& longer = a.size() >= b.size() ? a : b;
    const std::u16string& shorter = a.size() >= b.size() ? b : a;
    if (longer.find(shorter) != std::u16string::npos) return true;
    return Reversed(longer).find(shorter) != std::u16string::npos;
}

} // namespace

// Words are filed by length for the draw in PickWords, so none may be longer than kMaxWordLength.
// The starting day lies far below any real one, which makes every word free at first, and leaves
// room to add the repeat gap without overflow.
BoardBuilder::BoardBuilder(const WordList& list, const BlockList& blocked)
    : list_(list), blocked_(blocked), byLength_(kMaxWordLength + 1),
      lastUsedDay_(list.Words().size(), INT_MIN / 2) {
    for (size_t i = 0; i < list.Words().size(); ++i)
        byLength_[list.Words()[i].size()].push_back(int(i));
}

// On false, out is untouched and no word is marked as used, though rng has moved on.
bool BoardBuilder::Build(int size, int day, Rng& rng, LevelBoard& out) {
    int difficulty = DifficultyForDay(day);
    for (int attempt = 0; attempt < kBoardAttempts; ++attempt) {
        if (!PickWords(size, day, difficulty, rng)) continue;
        if (!PlaceWords(size, difficulty, rng)) continue;
        if (!FillAndSeparate(size, rng)) continue;

        out.rows = out.cols = size;
        out.difficultyIndex = difficulty;
        out.cells = cells_;
        out.words.clear();
        out.placements.clear();
        for (size_t i = 0; i < picked_.size(); ++i) {
            int index = picked_[i];
            // Marked only once the board is finished, so words of failed attempts stay free.
            lastUsedDay_[size_t(index)] = day;
            out.words.push_back(list_.Words()[size_t(index)]);
        }
        // Placements were made longest first; the file lists them in word order.
        for (const std::u16string& word : out.words)
            for (const Placement& placement : placements_)
                if (placement.word == word) out.placements.push_back(placement);
        return true;
    }
    return false;
}

bool BoardBuilder::PickWords(int size, int day, int difficulty, Rng& rng) {
    CountRange range = WordCountRange(size);
    // Difficulty moves the count across this span, and the added term makes the division round. If
    // difficulty ran from 1 to 5, a span of 3 at difficulty 3 would add (3 * 2 + 2) / 4 = 2 words.
    int span = range.max - range.min;
    // More words as the days grow harder, with a little variety from board to board.
    int count = range.min + (span * (difficulty - kMinDifficulty) + (kMaxDifficulty - 1) / 2) /
                                (kMaxDifficulty - kMinDifficulty);
    // One board in three gets a word fewer, but not below the minimum.
    if (count > range.min && rng.Below(3) == 0) --count;

    int minLength = list_.language().minLength;
    // Leave a quarter of the grid to fill, so that words can be placed and hidden.
    int budget = size * size * 3 / 4;
    picked_.clear();
    for (int k = 0; k < count; ++k) {
        // Keeps back minLength cells for each word still to come: with 10 cells left, two more
        // words to follow and a minimum of 3, this one may have 4. The grid size must not exceed
        // kMaxWordLength, as lengths index the arrays below.
        int maxLength = std::min(size, budget - (count - k - 1) * minLength);
        if (maxLength < minLength) return false;
        // Longer words are favoured: a large grid of two-letter words would be dull.
        int weights[kMaxWordLength + 1] = {};
        int weightSum = 0;
        for (int length = minLength; length <= maxLength; ++length) {
            // Ten words of 3 letters weigh 30 and five of 8 weigh 40, so the longer length is
            // drawn more often although it has fewer words.
            weights[length] = int(byLength_[size_t(length)].size()) * length;
            weightSum += weights[length];
        }
        // No word has an allowed length, so there is nothing to draw from.
        if (weightSum == 0) return false;

        bool found = false;
        for (int pick = 0; pick < kWordPicks && !found; ++pick) {
            int target = int(rng.Below(uint32_t(weightSum)));
            int length = minLength;
            // Walks the weights until target falls within one. With 30 for length 3 and 40 for
            // length 8, a target of 35 becomes 5, passes the empty lengths and stops at 8; a
            // length without words is not chosen, so the bucket has an entry.
            while (target >= weights[length])
                target -= weights[length++];
            const std::vector<int>& bucket = byLength_[size_t(length)];
            int index = bucket[rng.Below(uint32_t(bucket.size()))];
            // With a gap of 10, a word used on day 5 is free again on day 16. Boards of the same
            // day share no word either.
            if (lastUsedDay_[size_t(index)] + kRepeatGapDays >= day) continue;
            const std::u16string& word = list_.Words()[size_t(index)];
            // A word drawn twice clashes with itself.
            bool clash = false;
            for (int other : picked_)
                clash = clash || Overlaps(word, list_.Words()[size_t(other)]);
            if (clash) continue;
            picked_.push_back(index);
            // Counts letters, not cells; words that cross share cells, so the fill can only be
            // larger than planned.
            budget -= length;
            found = true;
        }
        if (!found) return false;
    }
    return true;
}

bool BoardBuilder::PlaceWords(int size, int difficulty, Rng& rng) {
    cells_.assign(size_t(size * size), 0);
    // One bit per axis for each word through a cell; 0 means that no word uses it.
    axes_.assign(size_t(size * size), 0);
    placements_.clear();

    const std::array<int, 8>& weights = DirectionWeights(difficulty);
    int weightSum = 0;
    for (int weight : weights)
        weightSum += weight;

    // A copy is sorted, because Build lists the words in picked_ order. Long words go first, while
    // there is still room for them.
    std::vector<int> order = picked_;
    // A stable sort keeps words of equal length in the order picked, so the same random draws give
    // the same board.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return list_.Words()[size_t(a)].size() > list_.Words()[size_t(b)].size();
    });
    for (int index : order) {
        const std::u16string& word = list_.Words()[size_t(index)];
        Placement placement;
        if (!PlaceWord(word, size, weights, weightSum, rng, placement)) return false;
        Put(word, size, placement);
        placements_.push_back(placement);
    }
    return true;
}

bool BoardBuilder::PlaceWord(const std::u16string& word, int size,
                             const std::array<int, 8>& weights, int weightSum, Rng& rng,
                             Placement& placement) {
    int length = int(word.size());
    placement.word = word;
    // The starts that keep the whole word on the grid. For 5 letters on a side of 8: 0 to 3 going
    // up in index, 4 to 7 going down, 0 to 7 when that coordinate stands still. Fits does no
    // bounds check and depends on this.
    auto startRange = [&](int step, int& low, int& high) {
        low = step < 0 ? length - 1 : 0;
        high = step > 0 ? size - length : size - 1;
    };

    // Random tries find a place quickly on an emptyish grid...
    for (int attempt = 0; attempt < kRandomPlacements; ++attempt) {
        int target = int(rng.Below(uint32_t(weightSum)));
        int direction = 0;
        while (target >= weights[size_t(direction)])
            target -= weights[size_t(direction++)];
        int rowLow, rowHigh, colLow, colHigh;
        startRange(kSteps[direction].row, rowLow, rowHigh);
        startRange(kSteps[direction].col, colLow, colHigh);
        int row = rowLow + int(rng.Below(uint32_t(rowHigh - rowLow + 1)));
        int col = colLow + int(rng.Below(uint32_t(colHigh - colLow + 1)));
        if (Fits(word, size, row, col, direction)) {
            placement.row = row;
            placement.col = col;
            placement.direction = direction;
            return true;
        }
    }
    // ...and on a crowded one, every place that fits is listed and one is drawn by weight.
    options_.clear();
    int optionWeight = 0;
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        if (weights[size_t(direction)] == 0) continue;
        int rowLow, rowHigh, colLow, colHigh;
        startRange(kSteps[direction].row, rowLow, rowHigh);
        startRange(kSteps[direction].col, colLow, colHigh);
        for (int row = rowLow; row <= rowHigh; ++row)
            for (int col = colLow; col <= colHigh; ++col)
                if (Fits(word, size, row, col, direction)) {
                    // Packs the place into one number. With 8 directions and size 10, row 2,
                    // column 3, direction 5 gives 23 * 8 + 5 = 189; the loop below takes it apart
                    // again by remainder and division.
                    options_.push_back((row * size + col) * kDirectionCount + direction);
                    optionWeight += weights[size_t(direction)];
                }
    }
    if (options_.empty()) return false;
    // Every listed option has a weight above 0, so the sum is positive and the walk ends on one of
    // them.
    int target = int(rng.Below(uint32_t(optionWeight)));
    for (int option : options_) {
        int direction = option % kDirectionCount;
        if (target < weights[size_t(direction)]) {
            placement.direction = direction;
            placement.row = option / kDirectionCount / size;
            placement.col = option / kDirectionCount % size;
            return true;
        }
        target -= weights[size_t(direction)];
    }
    return false;
}

bool BoardBuilder::Fits(const std::u16string& word, int size, int row, int col,
                        int direction) const {
    Step step = kSteps[direction];
    unsigned char axisBit = (unsigned char)(1u << Axis(direction));
    for (char16_t unit : word) {
        size_t cell = size_t(row * size + col);
        if (cells_[cell] != 0) {
            // Words may cross on a shared letter, never run along the same line.
            if (cells_[cell] != unit || (axes_[cell] & axisBit)) return false;
        }
        row += step.row;
        col += step.col;
    }
    return true;
}

void BoardBuilder::Put(const std::u16string& word, int size, const Placement& placement) {
    Step step = kSteps[placement.direction];
    unsigned char axisBit = (unsigned char)(1u << Axis(placement.direction));
    int row = placement.row;
    int col = placement.col;
    for (char16_t unit : word) {
        size_t cell = size_t(row * size + col);
        cells_[cell] = unit;
        // Or-ing keeps the bit of a word already crossing here, so a shared cell blocks both lines
        // to later words.
        axes_[cell] |= axisBit;
        row += step.row;
        col += step.col;
    }
}

// May still return the old letter after 16 draws; FillAndSeparate copes, as it searches the grid
// again after each redraw.
char16_t BoardBuilder::DrawOtherThan(char16_t old, Rng& rng) const {
    char16_t unit = old;
    for (int attempt = 0; attempt < 16 && unit == old; ++attempt)
        unit = list_.Frequencies().Draw(rng);
    return unit;
}

// Changes one random fill cell of the reading. False means that words cover all of it, and
// changing a letter there would damage a placed word.
bool BoardBuilder::RedrawFillOf(const Reading& reading, int length, int size, Rng& rng) {
    int fill[kMaxWordLength];
    int fillCount = 0;
    Step step = kSteps[reading.direction];
    for (int i = 0; i < length; ++i) {
        int cell = (reading.row + step.row * i) * size + reading.col + step.col * i;
        if (axes_[size_t(cell)] == 0) fill[fillCount++] = cell;
    }
    if (fillCount == 0) return false;
    size_t cell = size_t(fill[rng.Below(uint32_t(fillCount))]);
    cells_[cell] = DrawOtherThan(cells_[cell], rng);
    return true;
}

bool BoardBuilder::FillAndSeparate(int size, Rng& rng) {
    // axes_ marks the cells that words use; every other cell is fill.
    for (size_t cell = 0; cell < cells_.size(); ++cell)
        if (axes_[cell] == 0) cells_[cell] = list_.Frequencies().Draw(rng);

    // A second reading of a placed word, or a reading of a blocked word, is broken by changing
    // one of its fill letters; one made of word letters alone cannot be, and the board starts
    // again.
    for (int round = 0; round < kSeparationRounds; ++round) {
        // A new letter can spell another unwanted reading elsewhere, so only a full round without
        // a change accepts the board.
        bool changed = false;
        for (const Placement& placement : placements_) {
            readings_.clear();
            FindReadings(cells_.data(), size, size, placement.word, readings_);
            // Redraws leave word cells alone, so a single reading is the word's own.
            if (readings_.size() == 1) continue;
            int length = int(placement.word.size());
            Reading own = ReadingOf(placement.row, placement.col, placement.direction, length);
            for (const Reading& reading : readings_) {
                if (reading == own) continue;
                // The readings were listed before any redraw of this pass, so one that is already
                // broken may be changed once more.
                if (!RedrawFillOf(reading, length, size, rng)) return false;
                changed = true;
            }
        }
        // Searched after the redraws above, so that it sees the letters they left.
        blockedReadings_.clear();
        blocked_.FindOnGrid(cells_.data(), size, placements_, blockedReadings_);
        for (const BlockedReading& reading : blockedReadings_) {
            if (!RedrawFillOf(reading.place, int(reading.word->size()), size, rng)) return false;
            changed = true;
        }
        if (!changed) return true;
    }
    return false;
}

} // namespace LevelGen
