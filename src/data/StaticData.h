#pragma once
// The columns every static table row has: its id, and the generic value column that the
// key-value tables use for their setting's text.

#include <cstdint>
#include <string>

namespace Statics {

struct StaticData {
    int32_t id = 0;
    std::string value;

    template <class R, class V> static void Fields(R& r, V&& v) {
        v("id", r.id);
        v("value", r.value);
    }
};

} // namespace Statics
