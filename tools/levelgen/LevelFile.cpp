/*
 * Turns a board into the JSON text of a level file and back, and a size and day into a file name
 * and back. Writing appends straight to one string, while reading parses the whole text into a
 * tree and then copies it out in order: numbers, words, grid, placements. Reading stops at the
 * first fault and leaves its reason in `error`. The two sides meet in kSteps: the writer looks up
 * a direction's steps there, and the reader finds the direction again through DirectionOf.
 */
#include "LevelFile.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Text.h"

namespace LevelGen {

std::string LevelFileName(int size, int day) {
    // Three ints of at most 11 characters, 13 fixed ones and the closing zero make 47, so no value
    // is cut off.
    char name[48];
    std::snprintf(name, sizeof name, "level_%dx%d_%d.json", size, size, day);
    return name;
}

// `size` is set only on success, but `day` may already be overwritten when the answer is false, as
// for level_8x6_1.json.
bool ParseLevelFileName(std::string_view name, int& size, int& day) {
    constexpr std::string_view kPrefix = "level_", kSuffix = ".json";
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    std::string_view body =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    int rows = 0, cols = 0;
    const char* p = body.data();
    const char* end = body.data() + body.size();
    // Reads one number at `p` and moves `p` past its digits; a number too large for an int fails.
    auto number = [&](int& value) {
        if (p == end || *p < '1' || *p > '9') return false; // no sign, no leading zero
        auto result = std::from_chars(p, end, value);
        p = result.ptr;
        return result.ec == std::errc();
    };
    // The order of the tests is the grammar, and `p == end` comes before each read of `*p`. For
    // "8x8_12" it takes 8, x, 8, _ and 12, and must then stand at the end.
    if (!number(rows) || p == end || *p++ != 'x' || !number(cols) || p == end || *p++ != '_' ||
        !number(day) || p != end || rows != cols)
        return false;
    size = rows;
    return true;
}

namespace {

void AppendString(std::u16string_view text, std::string& out) {
    out.push_back('"');
    for (char16_t unit : text) {
        if (unit == u'"' || unit == u'\\') {
            out.push_back('\\');
            out.push_back(char(unit));
        } else if (unit < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
            out += escaped;
        } else if (unit < 0x80) {
            out.push_back(char(unit));
        } else {
            // Units are converted one by one, which relies on every character being a single unit.
            out += ToUtf8(std::u16string_view(&unit, 1));
        }
    }
    out.push_back('"');
}

void AppendInt(int value, std::string& out) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

// Does not clear `out`, so a caller that reuses its buffer must. Each placement's direction
// indexes kSteps unchecked and has to be valid.
void WriteLevelJson(const LevelBoard& board, std::string& out) {
    out += "{\"rows\":";
    AppendInt(board.rows, out);
    out += ",\"cols\":";
    AppendInt(board.cols, out);
    out += ",\"difficultyIndex\":";
    AppendInt(board.difficultyIndex, out);
    out += ",\n\"words\":[";
    for (size_t i = 0; i < board.words.size(); ++i) {
        if (i) out.push_back(',');
        AppendString(board.words[i], out);
    }
    out += "],\n\"boardCharacters\":[";
    for (int row = 0; row < board.rows; ++row) {
        out += row ? ",\n[" : "\n[";
        for (int col = 0; col < board.cols; ++col) {
            if (col) out.push_back(',');
            char16_t unit = board.At(row, col);
            AppendString(std::u16string_view(&unit, 1), out);
        }
        out.push_back(']');
    }
    out += "],\n\"wordPlacements\":[";
    for (size_t i = 0; i < board.placements.size(); ++i) {
        const Placement& placement = board.placements[i];
        out += i ? ",\n{\"word\":" : "\n{\"word\":";
        AppendString(placement.word, out);
        out += ",\"row\":";
        AppendInt(placement.row, out);
        out += ",\"col\":";
        AppendInt(placement.col, out);
        out += ",\"h\":";
        AppendInt(kSteps[placement.direction].col, out);
        out += ",\"v\":";
        AppendInt(kSteps[placement.direction].row, out);
        out.push_back('}');
    }
    out += "]}\n";
}

namespace {

using Json = nlohmann::json;

bool ReadInt(const Json& object, const char* key, int& value, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        error = std::string("lacks \"") + key + "\"";
        return false;
    }
    // A number written as 8.0 parses as a float and is refused, although its value is whole.
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    auto number = it->get<int64_t>();
    if (number < -1000000 || number > 1000000) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    value = int(number);
    return true;
}

// The type is tested first because get_ref throws on a value that is not a string.
bool ReadText(const Json& value, std::u16string& text) {
    return value.is_string() && ToUtf16(value.get_ref<const std::string&>(), text);
}

} // namespace

bool ReadLevelJson(std::string_view text, LevelBoard& board, std::string& error) {
    // The `false` turns exceptions off: bad text gives a discarded value instead, which must be
    // tested before any other use.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "is not JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    // Cleared only once the text is known to be an object, so earlier failures leave the caller's
    // board alone; later ones leave it partly filled.
    board = {};
    if (!ReadInt(root, "rows", board.rows, error) || !ReadInt(root, "cols", board.cols, error) ||
        !ReadInt(root, "difficultyIndex", board.difficultyIndex, error))
        return false;

    for (const char* key : {"words", "boardCharacters", "wordPlacements"}) {
        if (!root.contains(key) || !root[key].is_array()) {
            error = std::string("lacks the array \"") + key + "\"";
            return false;
        }
    }
    for (const Json& word : root["words"]) {
        board.words.emplace_back();
        if (!ReadText(word, board.words.back())) {
            error = "a word is not a text";
            return false;
        }
    }

    const Json& grid = root["boardCharacters"];
    // The first row sets the width that all rows must share. If that row is not an array the width
    // is 0 and the loop refuses it at row 0.
    size_t width = grid.empty() || !grid[0].is_array() ? 0 : grid[0].size();
    for (size_t row = 0; row < grid.size(); ++row) {
        if (!grid[row].is_array() || grid[row].size() != width) {
            error = "row " + std::to_string(row) + " of \"boardCharacters\" is ragged";
            return false;
        }
        for (size_t col = 0; col < width; ++col) {
            std::u16string cell;
            if (!ReadText(grid[row][col], cell) || cell.size() != 1) {
                error = "cell (" + std::to_string(row) + ", " + std::to_string(col) +
                        ") is not one character";
                return false;
            }
            board.cells.push_back(cell[0]);
        }
    }
    // From here on `cells` holds exactly rows × cols units, row by row. An empty grid with both
    // numbers 0 also passes.
    if (int(grid.size()) != board.rows || int(width) != board.cols) {
        error = "the grid is " + std::to_string(grid.size()) + " × " + std::to_string(width) +
                ", not \"rows\" × \"cols\" " + std::to_string(board.rows) + " × " +
                std::to_string(board.cols);
        return false;
    }

    for (const Json& item : root["wordPlacements"]) {
        if (!item.is_object()) {
            error = "a placement is not an object";
            return false;
        }
        Placement placement;
        int h = 0, v = 0;
        if (!item.contains("word") || !ReadText(item["word"], placement.word)) {
            error = "a placement lacks its \"word\"";
            return false;
        }
        std::string where = "the placement of " + ToUtf8(placement.word) + " ";
        if (!ReadInt(item, "row", placement.row, error) ||
            !ReadInt(item, "col", placement.col, error) || !ReadInt(item, "h", h, error) ||
            !ReadInt(item, "v", v, error)) {
            error = where + error;
            return false;
        }
        // The row step goes first, so v comes before h. Steps such as h 2, v 0 match no direction
        // and give -1. Nothing here tests that the word stays inside the grid.
        placement.direction = DirectionOf(v, h);
        if (placement.direction < 0) {
            error = where + "has steps h " + std::to_string(h) + ", v " + std::to_string(v) +
                    ", which are not a direction";
            return false;
        }
        board.placements.push_back(std::move(placement));
    }
    return true;
}

} // namespace LevelGen
