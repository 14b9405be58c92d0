/*
 * Finds the text to show for a key: ExtensionMethod::Locale asks Get for the row, takes the column
 * of the current language, and falls back to the key itself. Get searches copies of the table's
 * rows, indexed by text key. An engine reset puts the language back to None, so until
 * SetCurrentLanguage is called the lookup returns keys.
 */
#include "data/Locale.h"

#include <unordered_map>

#include "data/ServerStatic.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Engine.h"

namespace Statics {

namespace {
// Together with std::equal_to<> this lets find take a string_view without building a std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct KeyIndex {
    // Copies, so that the index never points into a table that is parsed again.
    std::unordered_map<std::string, Locale, KeyHash, std::equal_to<>> rows;
    uint64_t generation = 0;
};

App::ELanguage currentLanguage = App::ELanguage::None;
// A new engine chooses its language again at start-up.
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { currentLanguage = App::ELanguage::None; });

KeyIndex& Index() {
    static KeyIndex index;
    return index;
}
} // namespace

const Locale* Locale::Get(std::string_view key) {
    auto& index = Index();
    // An index built before the table was loaded stays empty, so the next call tries again.
    // ServerStatic::Clear changes the generation and also forces a rebuild, which ends the life of
    // row pointers returned earlier.
    if (index.rows.empty() || index.generation != ServerStatic::Generation()) {
        index.rows.clear();
        index.generation = ServerStatic::Generation();
        for (int32_t id : ServerStatic::GetKeys<Locale>()) {
            const Locale* row = ServerStatic::Get<Locale>(id);
            index.rows.try_emplace(row->key, *row);
        }
    }
    auto it = index.rows.find(key);
    return it == index.rows.end() ? nullptr : &it->second;
}

const std::string* Locale::Column(App::ELanguage language) const {
    using L = App::ELanguage;
    switch (language) {
    case L::En:
        return &en;
    case L::Ko:
        return &ko;
    case L::Ja:
        return &ja;
    case L::Zh_Simp:
        return &zh_simp;
    case L::Zh_Trad:
        return &zh_trad;
    case L::De:
        return &de;
    case L::Fr:
        return &fr;
    case L::Es:
        return &es;
    case L::Th:
        return &th;
    case L::Id:
        return &id_;
    case L::None:
        break;
    }
    return nullptr;
}

App::ELanguage Locale::CurrentLanguage() {
    return currentLanguage;
}

void Locale::SetCurrentLanguage(App::ELanguage language) {
    currentLanguage = language;
}

} // namespace Statics

namespace KestrelUtil {

std::string ExtensionMethod::Locale(std::string_view key) {
    std::string text(key);
    if (const auto* row = Statics::Locale::Get(key))
        if (const std::string* column = row->Column(Statics::Locale::CurrentLanguage()))
            text = *column;
    // Turns the two characters backslash and n into one line break, in a fallback key too: the
    // four characters a, \, n, b become three, and the search goes on at index 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace KestrelUtil
