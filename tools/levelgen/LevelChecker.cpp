/*
 * Checks finished level files one by one and then as a set, collecting each fault as a line of
 * text instead of stopping at the first. CheckLevelFolder lists and sorts the files, loads the
 * block list if a words folder is given and feeds the files to a LevelChecker. AddFile parses a
 * file, runs the checks of a single board, which also add to the market's letter tallies, and
 * keeps a record of the board's words and directions. Finish runs the checks that span files on
 * those records and tallies, so it has to come after the last AddFile.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "Difficulty.h"
#include "LevelFile.h"
#include "Readings.h"
#include "Text.h"

namespace LevelGen {

namespace {

constexpr const char* kDirectionNames[kDirectionCount] = {"Up",   "UpRight",  "Right", "DownRight",
                                                          "Down", "DownLeft", "Left",  "UpLeft"};

// The whole-market checks of the difficulty curve and the letter mix.
constexpr int kEarlyDays = 30;
// By weight, right and down get everything in days 1 to 7, 8 of 9 in days 8 to 21 and 8 of 11 in
// days 22 to 30. The last stretch alone would miss this bound; the whole month averages about 87%.
constexpr double kEarlyRightDownShare = 0.8;
constexpr int kLateFirstDay = 400;
// The top level, in use from day 360, gives the four reversed directions 16 of its total weight of
// 28, about 57%, so this bound leaves room for chance. A change to those weights has to keep it in
// reach.
constexpr double kLateReversedShare = 0.4;
// Half the summed difference of two letter mixes (0: equal, 1: disjoint).
constexpr double kMaxMixDistance = 0.1;
// A letter this common in words must be at least this share of its word share in the fill.
constexpr double kCommonLetterShare = 0.01;
constexpr double kMinFillRatio = 0.5;

std::string Cell(int row, int col) {
    return "(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100);
    return text;
}

} // namespace

// The language may be null; AddFile then takes it from the first board it can read. The flag
// fullSet turns on the checks that only make sense for a complete market: missing files, direction
// shares and letter mix.
LevelChecker::LevelChecker(bool fullSet, const Language* language, BlockList blocked)
    : fullSet_(fullSet), language_(language), blocked_(std::move(blocked)) {}

void LevelChecker::Fault(const std::string& file, const std::string& reason) {
    faults_.push_back(file + ": " + reason);
}

void LevelChecker::AddFile(const std::string& name, std::string_view text) {
    int size = 0, day = 0;
    if (!ParseLevelFileName(name, size, day)) {
        Fault(name, "is not named level_SxS_D.json");
        return;
    }
    // A wrong size or day does not end the check, so the content of the file is still examined and
    // its other faults are reported in the same run.
    if (!IsStageSize(size)) Fault(name, "no stage has a grid of size " + std::to_string(size));
    if (day < 1 || day > kDays) Fault(name, "day " + std::to_string(day) + " is outside 1..500");

    LevelBoard board;
    std::string error;
    if (!ReadLevelJson(text, board, error)) {
        Fault(name, error);
        return;
    }
    // The checks below index the cells by the size from the name, so a grid of another shape must
    // not reach them.
    if (board.rows != size || board.cols != size) {
        Fault(name, "the grid is " + std::to_string(board.rows) + " × " +
                        std::to_string(board.cols) + " but the name says " + std::to_string(size) +
                        " × " + std::to_string(size));
        return;
    }
    // Once set, the language stays for all later files, so a board of another market added
    // afterwards is reported cell by cell.
    if (!language_ && !board.cells.empty()) language_ = LanguageOfUnit(board.cells[0]);
    if (!language_) {
        Fault(name, "its first cell is no market's letter");
        return;
    }
    CheckBoard(name, size, board);
    CheckBlocked(name, size, board);

    // Words are recorded as their grid cells, not as spelled, so two spellings that fill the same
    // cells count as one word in CheckRepeats. A file that returned early above leaves no record
    // and plays no part in the checks across files.
    FileRecord record{name, size, day, board.difficultyIndex, {}, {}};
    for (const std::u16string& word : board.words)
        record.words.push_back(CellsOf(word));
    for (const Placement& placement : board.placements)
        record.directions.push_back(placement.direction);
    files_.push_back(std::move(record));
}

// Relies on AddFile having set language_ and made sure that the grid is size × size. The steps
// build on each other: the words are turned into cells, the placements mark the cells they cover,
// and whatever stays unmarked is tallied as fill at the end.
void LevelChecker::CheckBoard(const std::string& name, int size, const LevelBoard& board) {
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (!language_->isCell(board.At(row, col)))
                Fault(name, "cell " + Cell(row, col) + " holds " +
                                ToUtf8(std::u16string(1, board.At(row, col))) +
                                ", which is not a letter of this market");

    CountRange range = WordCountRange(size);
    int count = int(board.words.size());
    if (count < range.min || count > range.max)
        Fault(name, "holds " + std::to_string(count) + " words; a " + std::to_string(size) + " × " +
                        std::to_string(size) + " board holds " + std::to_string(range.min) +
                        " to " + std::to_string(range.max));

    int difficulty = board.difficultyIndex;
    // DirectionWeights clamps a level outside the range to the nearest valid one, so the direction
    // check further down is skipped for an unknown level instead of judging by a level the file
    // never named.
    bool difficultyKnown = difficulty >= kMinDifficulty && difficulty <= kMaxDifficulty;
    if (!difficultyKnown)
        Fault(name, "difficultyIndex " + std::to_string(difficulty) + " is outside 1..10");

    // Parallel to board.words: index i names the same word in both, which the checks of readings
    // and of words inside words depend on.
    std::vector<std::u16string> cellsOf;
    for (size_t i = 0; i < board.words.size(); ++i) {
        const std::u16string& word = board.words[i];
        std::u16string cells = CellsOf(word);
        cellsOf.push_back(cells);
        int length = int(cells.size());
        if (length > size)
            Fault(name, "word " + ToUtf8(word) + " is " + std::to_string(length) +
                            " cells long, longer than the side " + std::to_string(size));
        else if (length < language_->minLength)
            Fault(name, "word " + ToUtf8(word) + " is shorter than " +
                            std::to_string(language_->minLength) + " cells");
        // Looks only at earlier words, so a word listed twice gives one fault, at its second
        // place.
        for (size_t j = 0; j < i; ++j)
            if (board.words[j] == word) Fault(name, "word " + ToUtf8(word) + " is listed twice");
        for (char16_t unit : cells)
            if (!language_->isCell(unit)) {
                Fault(name, "word " + ToUtf8(word) + " holds a character of no grid");
                break;
            }
    }

    // Marks the cells that some placement runs through; the others count as fill letters.
    std::vector<char> covered(board.cells.size(), 0);
    for (const Placement& placement : board.placements) {
        std::string what = "the placement of " + ToUtf8(placement.word);
        long uses = std::count(board.words.begin(), board.words.end(), placement.word);
        if (uses == 0) Fault(name, what + " names no word of the board");
        std::u16string cells = CellsOf(placement.word);
        Step step = kSteps[placement.direction];
        int length = int(cells.size());
        // A word of n cells takes n - 1 steps: 4 cells from (0, 3) DownLeft end at (3, 0). The
        // line is straight, so if both ends are inside the grid, all the cells between are too.
        int endRow = placement.row + step.row * (length - 1);
        int endCol = placement.col + step.col * (length - 1);
        auto inside = [size](int row, int col) {
            return row >= 0 && row < size && col >= 0 && col < size;
        };
        // An empty word has to be caught by its length, as its computed end lies one step before
        // its start and may still be inside the grid. Skipping here also keeps the cell index
        // below within the grid.
        if (length == 0 || !inside(placement.row, placement.col) || !inside(endRow, endCol)) {
            Fault(name, what + " leaves the grid");
            continue;
        }
        std::u16string read;
        for (int i = 0; i < length; ++i) {
            int cell = (placement.row + step.row * i) * size + placement.col + step.col * i;
            read.push_back(board.cells[size_t(cell)]);
            // Marked even if the letters turn out not to match, so a misread placement does not
            // shift its cells into the fill tally.
            covered[size_t(cell)] = 1;
        }
        if (read != cells)
            Fault(name, what + " at " + Cell(placement.row, placement.col) + " " +
                            kDirectionNames[placement.direction] + " reads " + ToUtf8(read));
        if (difficultyKnown && !DirectionAllowed(difficulty, placement.direction))
            Fault(name, ToUtf8(placement.word) + " runs " + kDirectionNames[placement.direction] +
                            ", which difficulty " + std::to_string(difficulty) + " does not use");
    }
    for (const std::u16string& word : board.words) {
        // The loop above starts from the placements and cannot notice a word that has none;
        // counting from the word list finds both missing and doubled ones.
        long placed = std::count_if(board.placements.begin(), board.placements.end(),
                                    [&](const Placement& p) { return p.word == word; });
        if (placed != 1)
            Fault(name, "word " + ToUtf8(word) + " has " + std::to_string(placed) +
                            " placements, not one");
    }

    std::vector<Reading> readings;
    for (size_t i = 0; i < cellsOf.size(); ++i) {
        const std::u16string& cells = cellsOf[i];
        // These lengths were already reported above, and they have no place in the grid to search
        // for.
        if (cells.empty() || int(cells.size()) > size) continue;
        readings.clear();
        FindReadings(board.cells.data(), size, size, cells, readings);
        // The whole grid is searched, regardless of the stated placements. No reading means the
        // word is not there; several mean that fill letters or other words spell it again.
        if (readings.size() != 1) {
            std::string places;
            for (const Reading& reading : readings)
                places += std::string(places.empty() ? ": " : ", ") +
                          Cell(reading.row, reading.col) + " " + kDirectionNames[reading.direction];
            Fault(name, "word " + ToUtf8(board.words[i]) + " can be read in " +
                            std::to_string(readings.size()) + " places" + places);
        }
        for (size_t j = 0; j < cellsOf.size(); ++j) {
            // Only a word at least as long can contain this one, so each pair of different lengths
            // is examined from the shorter word's side.
            if (j == i || cellsOf[j].size() < cells.size()) continue;
            // Both ways count, since a line can be read from either end: CAT lies inside TACKLE,
            // which reads ELKCAT backwards.
            bool inside = cellsOf[j].find(cells) != std::u16string::npos ||
                          Reversed(cellsOf[j]).find(cells) != std::u16string::npos;
            if (!inside) continue;
            if (cellsOf[j].size() > cells.size())
                Fault(name,
                      "word " + ToUtf8(board.words[i]) + " lies inside " + ToUtf8(board.words[j]));
            else if (j > i) // one fault for the pair
                Fault(name, "words " + ToUtf8(board.words[i]) + " and " + ToUtf8(board.words[j]) +
                                " read as each other");
        }
    }

    // A cell shared by two words counts once for each of them here, while a fill cell counts once.
    // Both tallies run on over all the files for CheckLetterMix.
    for (const std::u16string& cells : cellsOf)
        for (char16_t unit : cells)
            ++wordLetters_[unit];
    for (size_t cell = 0; cell < board.cells.size(); ++cell)
        if (!covered[cell]) ++fillLetters_[board.cells[cell]];
}

void LevelChecker::CheckBlocked(const std::string& name, int size, const LevelBoard& board) {
    std::vector<BlockedReading> readings;
    blocked_.FindOnGrid(board.cells.data(), size, board.placements, readings);
    for (const BlockedReading& reading : readings) {
        // Named from the end where the word begins: a reading's place is named by its top end.
        const std::u16string& word = *reading.word;
        // A copy, whose row, column and direction may describe the word from its far end.
        Reading place = reading.place;
        Step step = kSteps[place.direction];
        bool forwards = true;
        for (size_t i = 0; i < word.size() && forwards; ++i)
            forwards =
                board.At(place.row + step.row * int(i), place.col + step.col * int(i)) == word[i];
        // A 3-cell word whose place is (2, 4) Down but which reads upwards is reported at (4, 4)
        // Up: two steps along the line, then the opposite direction. A word that reads the same
        // both ways keeps its top end.
        int row = place.row, col = place.col, direction = place.direction;
        if (!forwards) {
            row += step.row * int(word.size() - 1);
            col += step.col * int(word.size() - 1);
            direction = Opposite(direction);
        }
        Fault(name, "blocked word " + ToUtf8(word) + " can be read at " + Cell(row, col) + " " +
                        kDirectionNames[direction]);
    }
}

// Gathers the uses of each word over all sizes, sorts them by day and compares neighbours. That is
// enough: if neighbouring uses are far enough apart, uses further apart in the list are too.
void LevelChecker::CheckRepeats() {
    // Every use of a word, by day; a word may come back only after a week without it.
    struct Use {
        int day;
        const std::string* file;
    };
    // The uses point at names inside files_, which must not grow while this map is alive.
    std::map<std::u16string, std::vector<Use>> uses;
    for (const FileRecord& file : files_)
        for (const std::u16string& word : file.words)
            uses[word].push_back({file.day, &file.name});
    for (auto& [word, list] : uses) {
        // Uses on the same day keep the order in which their files were added, so the later file
        // is the one blamed.
        std::stable_sort(list.begin(), list.end(),
                         [](const Use& a, const Use& b) { return a.day < b.day; });
        for (size_t i = 1; i < list.size(); ++i) {
            // A word of day 3 is still a fault on day 10, a gap of 7; day 11 is the first day it
            // may return.
            int gap = list[i].day - list[i - 1].day;
            if (gap == 0)
                Fault(*list[i].file, "word " + ToUtf8(word) + " is also on " + *list[i - 1].file +
                                         " of the same day");
            else if (gap <= kRepeatGapDays)
                Fault(*list[i].file, "word " + ToUtf8(word) + " was already on " +
                                         *list[i - 1].file + ", " + std::to_string(gap) +
                                         (gap == 1 ? " day" : " days") + " earlier");
        }
    }
}

void LevelChecker::CheckDifficultyCurve() {
    // Per size, the difficulty never falls from one day to a later one.
    std::map<int, std::map<int, const FileRecord*>> bySize;
    // The ordered inner map puts the days in sequence, whatever order the files were added in.
    for (const FileRecord& file : files_)
        bySize[file.size][file.day] = &file;
    for (auto& [size, days] : bySize) {
        const FileRecord* previous = nullptr;
        for (auto& [day, file] : days) {
            if (previous && file->difficulty < previous->difficulty)
                Fault(file->name, "difficultyIndex " + std::to_string(file->difficulty) +
                                      " is below the " + std::to_string(previous->difficulty) +
                                      " of the earlier " + previous->name);
            // Each file is compared with the last earlier day that is present, so gaps do no harm.
            // Levels 5, 3, 3, 4 give a single fault, at the first 3, because the lower level
            // becomes the new measure.
            previous = file;
        }
    }
    if (!fullSet_) return;

    // Indexing bySize creates an empty entry for a size without files, so all of its days are
    // reported as missing.
    for (int size : kSizes)
        for (int day = 1; day <= kDays; ++day)
            if (!bySize[size].count(day)) Fault(LevelFileName(size, day), "is missing");

    long early = 0, earlyRightDown = 0, late = 0, lateReversed = 0;
    std::set<int> lateDirections;
    for (const FileRecord& file : files_) {
        for (int direction : file.directions) {
            if (file.day <= kEarlyDays) {
                ++early;
                // Directions 2 and 4 are Right and Down; the comparison adds 1 or 0.
                earlyRightDown += direction == 2 || direction == 4;
            }
            if (file.day >= kLateFirstDay) {
                ++late;
                lateReversed += IsReversed(direction);
                lateDirections.insert(direction);
            }
        }
    }
    std::string market = language_ ? std::string(language_->folder) : "the folder";
    if (early && double(earlyRightDown) / double(early) < kEarlyRightDownShare)
        Fault(market, "only " + Percent(double(earlyRightDown) / double(early)) +
                          " of the words of days 1-30 run right or down");
    // Testing late first keeps the share from dividing by zero when no word falls in these days.
    if (late && (lateDirections.size() < kDirectionCount ||
                 double(lateReversed) / double(late) < kLateReversedShare))
        Fault(market, "days 400-500 use " + std::to_string(lateDirections.size()) +
                          " directions and " + Percent(double(lateReversed) / double(late)) +
                          " reversed words; they should use all eight and reverse at least " +
                          Percent(kLateReversedShare));
}

// Compares the shares of each letter among the words and among the fill, over the whole market. A
// single board has too few fill cells for such shares to mean much, so a partial set is not
// judged.
void LevelChecker::CheckLetterMix() {
    if (!fullSet_) return;
    std::string market = language_ ? std::string(language_->folder) : "the folder";
    long wordTotal = 0, fillTotal = 0;
    for (auto& [unit, count] : wordLetters_)
        wordTotal += count;
    for (auto& [unit, count] : fillLetters_)
        fillTotal += count;
    if (wordTotal == 0 || fillTotal == 0) return;

    // The union of both sides, so that a letter found only in the words or only in the fill still
    // adds to the distance.
    std::set<char16_t> letters;
    for (auto& [unit, count] : wordLetters_)
        letters.insert(unit);
    for (auto& [unit, count] : fillLetters_)
        letters.insert(unit);
    double distance = 0;
    for (char16_t unit : letters) {
        // A letter missing from one tally is read as 0, which inserts an entry; looping over the
        // separate set keeps that from disturbing the loop.
        double wordShare = double(wordLetters_[unit]) / double(wordTotal);
        double fillShare = double(fillLetters_[unit]) / double(fillTotal);
        // Each difference shows up twice, as a surplus of one letter and a lack of others, hence
        // the half: shares of 60% and 40% against 40% and 60% are 20% apart.
        distance += std::fabs(wordShare - fillShare) / 2;
        // A letter with 4% of the word letters needs at least 2% of the fill. Letters under 1% of
        // the words are exempt, as their counts vary too much by chance.
        if (wordShare >= kCommonLetterShare && fillShare < wordShare * kMinFillRatio)
            Fault(market, "letter " + ToUtf8(std::u16string(1, unit)) + " makes " +
                              Percent(wordShare) + " of the word letters but only " +
                              Percent(fillShare) + " of the fill");
    }
    if (distance > kMaxMixDistance)
        Fault(market, "the fill letters differ from the word letters by " + Percent(distance) +
                          " (at most " + Percent(kMaxMixDistance) + ")");
}

// Hands over the collected faults and leaves the checker without them, so call it once. Faults of
// single files come first, then repeats, the difficulty curve and the letter mix.
std::vector<std::string> LevelChecker::Finish() {
    CheckRepeats();
    CheckDifficultyCurve();
    CheckLetterMix();
    return std::move(faults_);
}

std::vector<std::string> CheckLevelFolder(const std::filesystem::path& folder, bool fullSet,
                                          const std::string& wordsDir) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the iterator equals the end and the loop does not run; the
    // error is then reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (error) return {folder.string() + ": cannot be listed (" + error.message() + ")"};

    // By day, then size, so that faults come in the order a player meets the boards.
    auto key = [](const std::filesystem::path& path) {
        int size = 0, day = 0;
        ParseLevelFileName(path.filename().string(), size, day);
        // The file name comes last in the key, so files with equal day and size still have a fixed
        // order.
        return std::make_tuple(day, size, path.filename().string());
    };
    std::sort(files.begin(), files.end(),
              [&](const auto& a, const auto& b) { return key(a) < key(b); });

    // A path with a trailing slash has an empty file name; its parent is the same folder without
    // the slash, so text/level_en/ still gives level_en.
    std::filesystem::path named = folder.filename().empty() ? folder.parent_path() : folder;
    const Language* language = FindLanguageByFolder(named.filename().string());
    BlockList blocked;
    // Without a words folder the block list stays empty and an unrecognised folder name is
    // accepted, since the checker can tell the language from the cells.
    if (!wordsDir.empty()) {
        if (!language)
            return {folder.string() + ": is no market's level folder, so no block list applies"};
        WordList words =
            WordList::Load(wordsDir + "/" + std::string(language->code) + ".txt", *language);
        blocked = BlockList::Load(BlockListPath(wordsDir, *language), words);
        std::vector<std::string> listFaults = words.Faults();
        listFaults.insert(listFaults.end(), blocked.Faults().begin(), blocked.Faults().end());
        // Faults in the lists end the run before any board is read, because the boards would be
        // judged against those lists.
        if (!listFaults.empty()) return listFaults;
    }
    LevelChecker checker(fullSet, language, std::move(blocked));
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        checker.AddFile(path.filename().string(), content.str());
    }
    return checker.Finish();
}

} // namespace LevelGen
