#pragma once
// Reads and writes records by their one field list. A record type lists its fields once:
//   template <class R, class V> static void Fields(R& r, V&& v) { v("id", r.id); ... }
// (R may be const), and every JSON reader and writer of the type goes through that list.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel/EnumNames.h"

namespace KestrelUtil {

using Json = nlohmann::ordered_json;

namespace Detail {
struct FieldProbe {
    template <class T> void operator()(const char*, T&) const {}
};
} // namespace Detail

template <class R>
concept FieldRecord = requires(R& r) {
    R::Fields(r, Detail::FieldProbe{});
};

class RecordJson {
public:
    // Fills every listed field from the member of the same name; members that match no field
    // are ignored and a missing member leaves the field at its blank value. object must be a
    // JSON object.
    template <FieldRecord R> static void Read(const Json& object, R& record) {
        R::Fields(record, [&object](const char* name, auto& field) {
            auto it = object.find(name);
            ReadValue(it == object.end() ? nullptr : &*it, field);
        });
    }

    // The record as a JSON object, members in field-list order.
    template <FieldRecord R> static Json Write(const R& record) {
        Json object = Json::object();
        R::Fields(record, [&object](const char* name, const auto& field) {
            object[name] = WriteValue(field);
        });
        return object;
    }

    // Compact JSON text; text that is not valid UTF-8 is replaced rather than thrown on.
    static std::string Dump(const Json& json);
    // Parses without throwing; nullopt for anything that is not JSON.
    static std::optional<Json> Parse(std::string_view text);

    // A decimal int32 with optional sign and surrounding white space; nullopt otherwise.
    static std::optional<int32_t> ParseDecimal(std::string_view text);
    // A member as an integer: JSON numbers within the int32 range (fractions cut off), else 0.
    static int32_t IntOf(const Json* member);
    // A member's text: strings as they are, numbers and booleans as written, else "".
    static std::string TextOf(const Json* member);

private:
    static void ReadValue(const Json* m, bool& out) {
        out = m && m->is_boolean() && m->get<bool>();
    }
    static void ReadValue(const Json* m, int32_t& out) { out = IntOf(m); }
    static void ReadValue(const Json* m, float& out);
    static void ReadValue(const Json* m, std::string& out) { out = TextOf(m); }
    static void ReadValue(const Json* m, std::vector<int32_t>& out);

    // By value name or number in text; anything else is read as an integer.
    template <NamedEnum E> static void ReadValue(const Json* m, E& out) {
        std::string text = TextOf(m);
        if (!text.empty()) {
            if (auto named = EnumNames::FromName<E>(text)) {
                out = *named;
                return;
            }
            if (auto number = ParseDecimal(text)) {
                out = static_cast<E>(*number);
                return;
            }
        }
        out = static_cast<E>(IntOf(m));
    }

    template <FieldRecord R> static void ReadValue(const Json* m, std::vector<R>& out) {
        out.clear();
        if (!m || !m->is_array()) return;
        out.reserve(m->size());
        for (const auto& element : *m) {
            if (!element.is_object()) continue;
            Read(element, out.emplace_back());
        }
    }

    // An optional list reads as present: absent in JSON is the empty list.
    template <FieldRecord R>
    static void ReadValue(const Json* m, std::optional<std::vector<R>>& out) {
        ReadValue(m, out.emplace());
    }

    static Json WriteValue(bool v) { return v; }
    static Json WriteValue(int32_t v) { return v; }
    static Json WriteValue(float v) { return double(v); }
    static Json WriteValue(const std::string& v) { return v; }
    static Json WriteValue(const std::vector<int32_t>& v) { return v; }
    template <NamedEnum E> static Json WriteValue(E v) { return static_cast<int32_t>(v); }
    template <FieldRecord R> static Json WriteValue(const std::vector<R>& v) {
        Json array = Json::array();
        for (const auto& r : v)
            array.push_back(Write(r));
        return array;
    }
    template <FieldRecord R> static Json WriteValue(const std::optional<std::vector<R>>& v) {
        return v ? WriteValue(*v) : Json::array();
    }
};

} // namespace KestrelUtil
