/*
 * Turns level JSON into a word search board and back, and checks that the board holds together.
 * Parse is the strict way in: FindFormatFault looks at keys and types, FromJson fills the board,
 * and FindFault compares grid, words and placements, with the first fault ending the work.
 * FromJson alone is lenient and puts zeros or empty values where the data is wrong. The format
 * check therefore has to come first, since a filled board no longer shows whether a 0 was written
 * or made up.
 */
#include "puzzle/Board.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/Utf8.h"

namespace Vellum::WordSearch {
namespace {

using Platform::Json;

// The number as a 32-bit integer when it is one (a float only when it is whole); none otherwise.
std::optional<int32_t> WholeNumber(const Json& j) {
    double v;
    if (j.is_number_unsigned())
        v = double(j.get<uint64_t>());
    else if (j.is_number_integer())
        v = double(j.get<int64_t>());
    else if (j.is_number_float())
        v = j.get<double>();
    else
        return std::nullopt;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. 7.0
    // gives 7, while 7.5 and 3000000000 give none.
    if (!(v >= INT32_MIN && v <= INT32_MAX) || v != std::trunc(v)) return std::nullopt;
    return int32_t(v);
}

// Level files are outside data: a value of the wrong type reads as zero, never throws, and a
// fraction is cut off as an integer reading of a number would.
int32_t IntOf(const Json& j) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        // The range is tested before the cast because converting a double that does not fit is
        // undefined behaviour. 2.9 gives 2, -2.9 gives -2 and 1e12 gives 0.
        return v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : 0;
    }
    return WholeNumber(j).value_or(0);
}

std::u16string TextOf(const Json& j) {
    return j.is_string() ? Platform::Utf8::ToUtf16(j.get_ref<const std::string&>())
                         : std::u16string();
}

// The first text unit of a one-character string; none for an empty string or another type.
std::optional<char16_t> FirstUnitOf(const Json& j) {
    std::u16string text = TextOf(j);
    if (text.empty()) return std::nullopt;
    return text.front();
}

const Json& Member(const Json& object, const char* key) {
    // One shared null stands in for every missing member, so lookups can be nested without tests
    // and the returned reference stays valid. A missing key and a stored null look the same to the
    // caller, who must use contains to tell them apart.
    static const Json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

size_t CountOf(const Json& j) {
    // Calling size() on a text or a number would give 1, and the loops in FromJson would then
    // index something that is not an array.
    return j.is_array() ? j.size() : 0;
}

bool IsWholeNumber(const Json& j) {
    return WholeNumber(j).has_value();
}

std::string Quoted(std::u16string_view word) {
    return "\"" + Platform::Utf8::FromUtf16(word) + "\"";
}

// The keys and value types a level file must have, before any board rule is looked at.
std::string FindFormatFault(const Json& json) {
    if (!json.is_object()) return "the level is not a JSON object";
    for (const char* key : {"rows", "cols"}) {
        if (!json.contains(key)) return fmt::format("missing \"{}\"", key);
        if (!IsWholeNumber(json[key])) return fmt::format("\"{}\" is not a whole number", key);
    }
    // The key may be absent, but a stored null counts as present and is a fault.
    if (json.contains("difficultyIndex") && !IsWholeNumber(json["difficultyIndex"]))
        return "\"difficultyIndex\" is not a whole number";
    // The indexing of boardCharacters and wordPlacements below relies on this: operator[] on a
    // const JSON object must not be given a missing key.
    for (const char* key : {"words", "boardCharacters", "wordPlacements"})
        if (!json.contains(key)) return fmt::format("missing \"{}\"", key);
    for (const char* key : {"words", "foundWords", "letterHintsUsed"}) {
        const Json& list = Member(json, key);
        // Lets only an absent list pass, which can happen for foundWords and letterHintsUsed; one
        // stored as null goes on to the array test and fails.
        if (list.is_null() && !json.contains(key)) continue;
        if (!list.is_array()) return fmt::format("\"{}\" is not an array", key);
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].is_string()) return fmt::format("\"{}\"[{}] is not a text", key, i);
    }
    const Json& grid = json["boardCharacters"];
    if (!grid.is_array()) return "\"boardCharacters\" is not an array";
    // Row and cell counts are not compared with rows and cols here; FindFault does that on the
    // filled board.
    for (size_t r = 0; r < grid.size(); ++r) {
        if (!grid[r].is_array()) return fmt::format("row {} of the grid is not an array", r);
        for (size_t c = 0; c < grid[r].size(); ++c)
            if (!grid[r][c].is_string() || grid[r][c].get_ref<const std::string&>().empty())
                return fmt::format("the cell at row {}, column {} holds no letter", r, c);
    }
    const Json& placements = json["wordPlacements"];
    if (!placements.is_array()) return "\"wordPlacements\" is not an array";
    for (size_t i = 0; i < placements.size(); ++i) {
        const Json& p = placements[i];
        if (!p.is_object()) return fmt::format("placement {} is not an object", i);
        if (!Member(p, "word").is_string()) return fmt::format("placement {} has no \"word\"", i);
        // Any whole number will do at this point, even a direction of 5; FindFault limits the
        // steps to -1, 0 and 1.
        for (const char* key : {"row", "col", "h", "v"})
            if (!IsWholeNumber(Member(p, key)))
                return fmt::format("placement {} has no whole number \"{}\"", i, key);
    }
    return {};
}

} // namespace

void Board::FromJson(const Json& json) {
    rows = IntOf(Member(json, "rows"));
    cols = IntOf(Member(json, "cols"));
    // Emptied first, so reading into a board that was already filled leaves nothing of the old
    // level.
    words.clear();
    boardCharacters.clear();
    wordPlacements.clear();
    const Json& difficulty = Member(json, "difficultyIndex");
    // An absent index becomes -1, which keeps it apart from a stored 0. A value of the wrong type
    // reads as 0.
    difficultyIndex = json.is_object() && json.contains("difficultyIndex") ? IntOf(difficulty) : -1;
    foundWords.clear();
    letterHintsUsed.clear();

    const Json& wordList = Member(json, "words");
    for (size_t i = 0; i < CountOf(wordList); ++i)
        words.push_back(TextOf(wordList[i]));

    const Json& grid = Member(json, "boardCharacters");
    for (size_t r = 0; r < CountOf(grid); ++r) {
        auto& row = boardCharacters.emplace_back();
        const Json& cells = grid[r];
        row.reserve(CountOf(cells));
        // A bad cell is kept as a zero unit instead of being dropped, so the cells after it stay
        // in their columns and FindFault can name its place.
        for (size_t c = 0; c < CountOf(cells); ++c)
            row.push_back(FirstUnitOf(cells[c]).value_or(u'\0'));
    }

    const Json& placements = Member(json, "wordPlacements");
    for (size_t i = 0; i < CountOf(placements); ++i) {
        const Json& p = placements[i];
        WordPlacement placement;
        placement.word = TextOf(Member(p, "word"));
        placement.startingPosition = Position(IntOf(Member(p, "row")), IntOf(Member(p, "col")));
        placement.horizontalDirection = IntOf(Member(p, "h"));
        placement.verticalDirection = IntOf(Member(p, "v"));
        wordPlacements.push_back(std::move(placement));
    }

    const Json& found = Member(json, "foundWords");
    for (size_t i = 0; i < CountOf(found); ++i)
        foundWords.insert(TextOf(found[i]));
    const Json& hints = Member(json, "letterHintsUsed");
    // Unlike a grid cell, an entry without a letter is skipped, since its position means nothing.
    for (size_t i = 0; i < CountOf(hints); ++i)
        if (auto letter = FirstUnitOf(hints[i])) letterHintsUsed.insert(*letter);
}

Json Board::ToJson() const {
    using Platform::Utf8::FromUtf16;
    // Uses the same keys that FromJson reads, so the result can be loaded again; an unset
    // difficultyIndex goes out as -1 and comes back as -1.
    Json json = Json::object();
    json["rows"] = rows;
    json["cols"] = cols;
    json["difficultyIndex"] = difficultyIndex;
    json["words"] = Json::array();
    for (auto& w : words)
        json["words"].push_back(FromUtf16(w));
    json["boardCharacters"] = Json::array();
    for (auto& row : boardCharacters) {
        Json cells = Json::array();
        // Each cell becomes a text of its own, the form FindFormatFault asks for.
        for (char16_t c : row)
            cells.push_back(FromUtf16(std::u16string(1, c)));
        json["boardCharacters"].push_back(std::move(cells));
    }
    json["wordPlacements"] = Json::array();
    for (auto& p : wordPlacements)
        json["wordPlacements"].push_back({{"word", FromUtf16(p.word)},
                                          {"row", p.startingPosition.row},
                                          {"col", p.startingPosition.col},
                                          {"h", p.horizontalDirection},
                                          {"v", p.verticalDirection}});
    json["foundWords"] = Json::array();
    for (auto& w : foundWords)
        json["foundWords"].push_back(FromUtf16(w));
    json["letterHintsUsed"] = Json::array();
    for (char16_t c : letterHintsUsed)
        json["letterHintsUsed"].push_back(FromUtf16(std::u16string(1, c)));
    return json;
}

std::optional<Board> Board::Parse(std::string_view text, std::string& fault) {
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        fault = "not valid JSON";
        return std::nullopt;
    }
    // Assigning the result also clears any text the caller left in fault, so it is empty when a
    // board is returned.
    fault = FindFormatFault(json);
    if (!fault.empty()) return std::nullopt;
    Board board;
    board.FromJson(json);
    fault = board.FindFault();
    if (!fault.empty()) return std::nullopt;
    return board;
}

std::string Board::FindFault() const {
    // Comes before the casts to size_t below, where a negative count would turn into a huge one.
    if (rows < 1 || cols < 1 || rows > kMaxSide || cols > kMaxSide)
        return fmt::format("the grid is {} x {}", rows, cols);
    // The letter-reading loop further down indexes the grid without a test of its own, so the
    // grid's real size has to match rows and cols first.
    if (boardCharacters.size() != size_t(rows))
        return fmt::format("the grid has {} rows, not {}", boardCharacters.size(), rows);
    for (size_t r = 0; r < boardCharacters.size(); ++r) {
        if (boardCharacters[r].size() != size_t(cols))
            return fmt::format("row {} has {} cells, not {}", r, boardCharacters[r].size(), cols);
        for (size_t c = 0; c < boardCharacters[r].size(); ++c)
            if (boardCharacters[r][c] == u'\0')
                return fmt::format("the cell at row {}, column {} holds no letter", r, c);
    }
    // Gathers the words in the first loop and then serves as the lookup for placements and found
    // words, so the loops must keep this order.
    std::set<std::u16string> seen;
    for (auto& w : words) {
        if (WordPlacement::WithoutSpaces(w).empty()) return "a word has no letters";
        if (!seen.insert(w).second) return "the word " + Quoted(w) + " is listed twice";
        // Together with the name test in the next loop this ties both lists to each other: no word
        // without a placement, no placement without a word.
        if (!FindPlacement(w)) return "the word " + Quoted(w) + " has no placement";
    }
    for (auto& p : wordPlacements) {
        std::string name = "the placement of " + Quoted(p.word);
        if (!seen.count(p.word)) return name + " names no word of the board";
        if (p.verticalDirection < -1 || p.verticalDirection > 1 || p.horizontalDirection < -1 ||
            p.horizontalDirection > 1)
            return name + " steps more than one cell";
        // Testing the two ends is enough, because a straight run between two cells of a rectangle
        // cannot leave it.
        if (!Contains(p.startingPosition) || !Contains(p.EndPosition()))
            return name + " leaves the grid";
        std::u16string read;
        for (int32_t i = 0; i < p.LetterCount(); ++i) {
            Position cell = p.CellAt(i);
            read.push_back(boardCharacters[size_t(cell.row)][size_t(cell.col)]);
        }
        // Compares the letters met in the grid with those of the placement. If CAT is placed over
        // the cells C, A, R, the fault says that the placement of "CAT" reads "CAR".
        if (read != p.Letters()) return name + " reads " + Quoted(read);
    }
    for (auto& w : foundWords)
        if (!seen.count(w)) return "the found word " + Quoted(w) + " is not a word of the board";
    return {};
}

// Returns the first exact match, spaces included, so "ICE CREAM" is not found as "ICECREAM". The
// pointer leads into wordPlacements and is good only until that list changes; null means no match.
const WordPlacement* Board::FindPlacement(std::u16string_view word) const {
    for (auto& p : wordPlacements)
        if (p.word == word) return &p;
    return nullptr;
}

} // namespace Vellum::WordSearch
