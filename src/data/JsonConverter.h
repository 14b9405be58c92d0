#pragma once
// Reads a bare JSON array of records, which the record reader cannot take at the top level:
// the array is wrapped in an object with one member "array" and read through a holder.

#include <string>
#include <string_view>
#include <vector>

#include "kestrel/RecordJson.h"

template <class T> class JsonConverter {
public:
    // The records of the array; none when the text is not a JSON array of objects.
    static std::vector<T> ToArray(std::string_view json) {
        Holder holder;
        std::string wrapped = "{ \"array\": " + std::string(json) + "}";
        auto parsed = KestrelUtil::RecordJson::Parse(wrapped);
        if (parsed && parsed->is_object()) KestrelUtil::RecordJson::Read(*parsed, holder);
        return std::move(holder.array);
    }

private:
    struct Holder {
        std::vector<T> array;
        template <class R, class V> static void Fields(R& r, V&& v) { v("array", r.array); }
    };
};
