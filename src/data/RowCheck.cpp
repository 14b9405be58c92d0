/*
 * Collects the faults of one row as ready-made texts and decides whether the row is refused.
 * WrongValue only adds a text, while a negative amount also sets refused_, which
 * ServerStatic::Parse reads before it stores the row. Long values are cut by Excerpt.
 */
#include "data/RowCheck.h"

namespace Statics {

namespace {
// Enough of a value to recognise it; a hostile table may hold megabytes in one member.
std::string Excerpt(std::string text) {
    constexpr size_t kLimit = 40;
    if (text.size() <= kLimit) return text;
    // A three-byte character at bytes 39 to 41 has a continuation byte at 40, so cut steps back to
    // 39 and the whole character is left out.
    size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // never inside a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

std::string Quoted(std::string_view field) {
    return "\"" + std::string(field) + "\"";
}
} // namespace

void RowCheck::WrongValue(std::string_view field, const KestrelUtil::Json& value,
                          std::string_view reason) {
    faults_.push_back(Quoted(field) + ": " + Excerpt(KestrelUtil::RecordJson::Dump(value)) + " " +
                      std::string(reason) + ", read as blank");
}

void RowCheck::Amount(std::string_view field, int64_t value) {
    if (value >= 0) return;
    faults_.push_back(Quoted(field) + ": " + std::to_string(value) + " is negative, row skipped");
    refused_ = true;
}

// For the list "5;x;-3", x only clears readable and the loop goes on; -3 then refuses the row and
// returns, so no fault about x is added.
void RowCheck::AmountText(std::string_view field, const std::string& text, bool list) {
    bool readable = true;
    std::string_view rest = text;
    for (;;) {
        size_t end = list ? rest.find(';') : std::string_view::npos;
        auto number = KestrelUtil::RecordJson::ParseDecimal(rest.substr(0, end));
        if (!number)
            readable = false;
        else if (*number < 0) {
            faults_.push_back(Quoted(field) + ": \"" + Excerpt(text) +
                              "\" holds a negative amount, row skipped");
            refused_ = true;
            return;
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    if (!readable)
        faults_.push_back(Quoted(field) + ": \"" + Excerpt(text) +
                          (list ? "\" holds a value that is not an integer, read as 0"
                                : "\" is not an integer, read as 0"));
}

} // namespace Statics
