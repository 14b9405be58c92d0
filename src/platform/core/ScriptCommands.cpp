/*
 * Keeps a table of script commands and another of print kinds, and refuses badly formed calls
 * before a command's code runs. Registration calls fill the shared tables; Run then looks up the
 * name, has Check compare the words with the entry's spec, and only after that calls the stored
 * function. Check refuses by throwing ScriptError with a text built from the same spec, so the
 * rule and its message agree. Registration must come before the lookup that relies on it, and
 * nothing here locks the tables.
 */
#include "platform/ScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <system_error>

#include <fmt/format.h>

namespace Platform {

namespace {
using Table = std::map<std::string, ScriptCommands::Entry, std::less<>>;

// Like the class registry, this describes the program's code rather than a run: filled once
// at start-up and the same for every engine.
struct Registry {
    Table commands, prints;
    std::map<unsigned, std::function<bool()>> needs;
};
Registry& registry() {
    // Built on the first call, so code that registers during static initialisation finds the
    // tables ready whatever order the source files start in.
    static Registry r;
    return r;
}

std::vector<std::string> Names(const Table& t) {
    std::vector<std::string> names;
    for (auto& [name, entry] : t)
        names.push_back(name);
    return names;
}

// The pointer stays good while other names are added, since std::map does not move its elements.
// Registering the same name again overwrites the entry it points to.
const ScriptCommands::Entry* Find(const Table& t, std::string_view name) {
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

bool ReadAll(std::string_view text, int64_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops quietly at the first character it can't use, so
    // "12x" reads as 12 with no error but ends early. Empty text and values too large for int64_t
    // come back as errors.
    return ec == std::errc() && end == text.data() + text.size();
}

// strtod rather than from_chars: the browser build's C++ library reads no floating point with
// from_chars. Only plain decimal forms ("-1.5", "2e3") are numbers here, as from_chars reads.
bool ReadAll(std::string_view text, double& value) {
    // strtod alone would also take leading spaces, a plus sign, hex, "inf" and "nan"; this filter
    // keeps them out.
    if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos)
        return false;
    // strtod needs a terminating null, which a string_view doesn't promise.
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // Refuses what passes the filter but isn't one number: for "1-2" strtod stops after the 1.
    return end == copy.c_str() + copy.size();
}

// "a whole number from 0 to 4", "a number of at least 0", "one of show, hide".
std::string Wanted(const ScriptCommands::Param& p) {
    using Type = ScriptCommands::Param::Type;
    // Fits accepts any word when a Word parameter has no choices, so Check asks for this text only
    // when there is a list to show.
    if (p.type == Type::Word) {
        std::string list;
        for (auto& choice : p.choices)
            list += (list.empty() ? "" : ", ") + choice;
        return "one of " + list;
    }
    std::string besides;
    for (auto& choice : p.choices)
        besides += " or " + choice;
    bool whole = p.type == Type::Whole;
    std::string kind = whole ? "a whole number" : "a number";
    auto bound = [whole](double v) {
        return whole ? fmt::format("{}", int64_t(v)) : fmt::format("{:g}", v);
    };
    // A bound at the limit of int is left out of the text as if there were none: with the minimum
    // there and a maximum of 10, the result is "at most 10". Fits still applies it.
    bool low = p.min > double(std::numeric_limits<int>::min());
    bool high = p.max < double(std::numeric_limits<int>::max());
    if (low && high) return kind + " from " + bound(p.min) + " to " + bound(p.max) + besides;
    if (low) return kind + " of at least " + bound(p.min) + besides;
    if (high) return kind + " of at most " + bound(p.max) + besides;
    return kind + besides;
}

bool Fits(const ScriptCommands::Param& p, const std::string& word) {
    using Type = ScriptCommands::Param::Type;
    bool chosen = std::find(p.choices.begin(), p.choices.end(), word) != p.choices.end();
    switch (p.type) {
    case Type::Word:
        return p.choices.empty() || chosen;
    case Type::Whole: {
        int64_t value = 0;
        // A listed choice is accepted as spelled, before any parsing, so a numeric parameter can
        // also take a word.
        return chosen || (ReadAll(word, value) && double(value) >= p.min && double(value) <= p.max);
    }
    case Type::Number: {
        double value = 0;
        return chosen ||
               (ReadAll(word, value) && std::isfinite(value) && value >= p.min && value <= p.max);
    }
    }
    return false;
}

struct NeedText {
    ScriptCommands::Need need;
    const char* what;
    const char* remedy;
};
// Check reads this from the top and reports the first need that fails, so the order of rows
// decides which message the user sees.
constexpr NeedText kNeedTexts[] = {
    {ScriptCommands::kStart, "the game started", "run start first"},
    {ScriptCommands::kRecord, "the player record loaded", "wait until start-up has loaded it"},
    {ScriptCommands::kStage, "a stage on screen", "play one or open a level first"},
};
} // namespace

int64_t ScriptCommands::Args::Whole(size_t i) const {
    int64_t value = 0;
    // A missing argument and an unreadable one give the same error, counted from 1: index 0 is
    // reported as argument 1. The spec's range is not tested here.
    if (i >= size() || !ReadAll((*this)[i], value))
        throw ScriptError("argument " + std::to_string(i + 1) + " is not a whole number");
    return value;
}

double ScriptCommands::Args::Number(size_t i) const {
    double value = 0;
    if (i >= size() || !ReadAll((*this)[i], value))
        throw ScriptError("argument " + std::to_string(i + 1) + " is not a number");
    return value;
}

void ScriptCommands::AddCommand(std::string name, Spec spec, Command run) {
    // Registering a name twice replaces the earlier entry. The print slot stays empty, as the
    // command slot does in AddPrint.
    registry().commands[std::move(name)] = {std::move(spec), std::move(run), {}};
}

void ScriptCommands::AddPrint(std::string kind, Spec spec, Print print) {
    registry().prints[std::move(kind)] = {std::move(spec), {}, std::move(print)};
}

void ScriptCommands::DefineNeed(Need need, std::function<bool()> holds) {
    registry().needs[need] = std::move(holds);
}

void ScriptCommands::Check(std::string_view name, const Spec& spec, const Args& words,
                           const ScriptHost& host) {
    size_t required = 0;
    for (const Param& p : spec.params)
        required += p.optional ? 0 : 1;
    size_t fixed = spec.params.size();
    // Words past the fixed parameters must form whole groups. With one fixed and two repeated
    // parameters, 3 words pass because (3 - 1) % 2 is 0, while 4 leave a remainder of 1 and get
    // the usage text.
    bool fits = words.size() >= required &&
                (spec.repeated.empty()
                     ? words.size() <= fixed
                     : words.size() <= fixed || (words.size() - fixed) % spec.repeated.size() == 0);
    if (!fits) throw ScriptError("usage: " + spec.usage);
    for (size_t i = 0; i < words.size(); ++i) {
        // The same example continued: word 3 is the second group's first, as (3 - 1) % 2 is 0.
        const Param& p =
            i < fixed ? spec.params[i] : spec.repeated[(i - fixed) % spec.repeated.size()];
        if (!Fits(p, words[i]))
            throw ScriptError(
                fmt::format("{} {} must be {}, not {}", name, p.name, Wanted(p), Quote(words[i])));
    }
    // Every need stands on a started game, so that is the first refusal.
    unsigned needs = spec.needs ? spec.needs | kStart : 0;
    for (const NeedText& n : kNeedTexts) {
        if (!(needs & n.need)) continue;
        bool holds = host.Started();
        if (n.need != kStart) {
            // A need that nobody has defined counts as unmet, so the command is refused. The
            // started state comes from the host instead, and a callback defined for kStart is not
            // consulted.
            auto defined = registry().needs.find(n.need);
            holds = defined != registry().needs.end() && defined->second();
        }
        if (!holds) throw ScriptError(fmt::format("{} needs {}: {}", name, n.what, n.remedy));
    }
}

void ScriptCommands::Run(std::string_view name, const Args& words, ScriptHost& host) {
    const Entry* entry = FindCommand(name);
    if (!entry) throw ScriptError("unknown command " + Quote(name));
    Check(name, entry->spec, words, host);
    entry->command(words, host);
}

std::string ScriptCommands::Excerpt(std::string_view text) {
    if (text.size() <= kMaxQuoteBytes) return std::string(text);
    // The text is longer than the limit here, so text[cut], the first byte to be dropped, exists.
    // The three dots come on top of the limit.
    size_t cut = kMaxQuoteBytes;
    // Back off to the start of a UTF-8 sequence, so that the quote stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

const ScriptCommands::Entry* ScriptCommands::FindCommand(std::string_view name) {
    return Find(registry().commands, name);
}

const ScriptCommands::Entry* ScriptCommands::FindPrint(std::string_view kind) {
    return Find(registry().prints, kind);
}

std::vector<std::string> ScriptCommands::CommandNames() {
    return Names(registry().commands);
}

std::vector<std::string> ScriptCommands::PrintKinds() {
    return Names(registry().prints);
}

} // namespace Platform
