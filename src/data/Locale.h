#pragma once
// The "locale" table: one row per interface text key, with the text in each of the ten
// languages. Rows are found by key through an index built on first use.

#include <string>
#include <string_view>

#include "data/StaticData.h"
#include "kestrel/ELanguage.h"

namespace Statics {

struct Locale : StaticData {
    static constexpr std::string_view TypeName = "Statics.Locale";

    std::string key;
    std::string en;
    std::string ko;
    std::string ja;
    std::string de;
    std::string fr;
    std::string es;
    std::string th;
    std::string id_;
    std::string zh_simp;
    std::string zh_trad;

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("key", r.key);
        v("en", r.en);
        v("ko", r.ko);
        v("ja", r.ja);
        v("de", r.de);
        v("fr", r.fr);
        v("es", r.es);
        v("th", r.th);
        v("id_", r.id_);
        v("zh_simp", r.zh_simp);
        v("zh_trad", r.zh_trad);
    }

    // The row with that key (the first, when several share it); null when there is none. The
    // index is built from the table on first use, and again whenever it is empty.
    static const Locale* Get(std::string_view key);

    // The column of a language; null for None and values without a column.
    const std::string* Column(App::ELanguage language) const;

    // The interface language whose column the text lookup (ExtensionMethod::Locale) shows.
    // The application component sets it and keeps it in the preference store.
    static App::ELanguage CurrentLanguage();
    static void SetCurrentLanguage(App::ELanguage language);
};

} // namespace Statics
