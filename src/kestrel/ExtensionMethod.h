#pragma once
// The game's small toolbox for texts and JSON: the interface-text lookup, forgiving number
// reading, the Base64 wrapping of the player record and the field-by-field record reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrel/RecordJson.h"
#include "platform/Log.h"

namespace KestrelUtil {

class ExtensionMethod {
public:
    // The text for key in the interface language; the key itself when there is no row or no
    // language, with every backslash-n turned into a line break. Declared here so that every
    // module spells the lookup one way; defined with the locale table (data/Locale.cpp),
    // which owns the texts and the language.
    static std::string Locale(std::string_view key);

    // True for the empty text and the exact text "null".
    static bool IsNullOrEmpty(std::string_view text) { return text.empty() || text == "null"; }

    // The text as a decimal int32 (sign and surrounding white space allowed); 0 otherwise.
    static int32_t IntValue(std::string_view text);

    // A count as the interface shows coins and hints ("#,##0"): 1234567 -> "1,234,567".
    static std::string Grouped(int64_t value);

    // Base64 (standard alphabet, "=" fill) of the text's UTF-16LE bytes, no byte-order mark.
    static std::string EncodeToBase64(std::string_view text);
    // The reverse; nullopt when the text is not Base64 or the bytes are not valid UTF-16LE.
    static std::optional<std::string> DecodeFromBase64(std::string_view base64);

    // Fills the record's listed fields from a JSON object; false, with an error line, for
    // anything that is not an object. Members of the wrong kind read as blank values and are
    // told to onFault (see RecordJson::Read).
    template <FieldRecord R, class OnFault>
    static bool DecodeTo(const Json& json, R& record, OnFault&& onFault) {
        if (!json.is_object()) {
            Platform::Log::Error("Not JsonClass!!!");
            return false;
        }
        RecordJson::Read(json, record, onFault);
        return true;
    }
    template <FieldRecord R> static bool DecodeTo(const Json& json, R& record) {
        return DecodeTo(json, record, [](const char*, const Json&, const char*) {});
    }
};

} // namespace KestrelUtil
