#include "kestrel/RecordJson.h"

#include <unordered_map>

namespace KestrelUtil {

namespace {
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Builds the same tree as the library's own parser. That one finds a repeated key by scanning
// the members read so far, so an object of n members took time n^2 (a version file of 50,000
// names, five seconds); a hash index per open object keeps it linear.
class TreeBuilder {
public:
    using string_t = Json::string_t;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& name) {
        auto& open = open_.back();
        // The vector under the ordered map: the map's own lookups scan for the key.
        Json::object_t::Container& members = open.node->get_ref<Json::object_t&>();
        auto [it, added] = open.keys.try_emplace(name, members.size());
        if (added) members.emplace_back(std::move(name), nullptr);
        member_ = &members[it->second].second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    Json& root() { return root_; }

private:
    struct OpenNode {
        Json* node;
        std::unordered_map<std::string, size_t> keys; // objects: member index by name
    };

    // Where the next value goes: the root, the end of the open array, or the member just named.
    // Pointers stay valid: a container grows only while none of its children is open.
    Json* Place(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back().node;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *member_ = std::move(value);
        return member_;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        open_.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json root_;
    std::vector<OpenNode> open_;
    Json* member_ = nullptr;
};

const char* IntFault(const Json& m) {
    return m.is_number() ? "is out of range" : "is not an integer";
}
} // namespace

std::string RecordJson::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> RecordJson::Parse(std::string_view text) {
    TreeBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.root());
}

std::optional<int32_t> RecordJson::ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(value);
}

int32_t RecordJson::IntOf(const Json* m) {
    if (!m) return 0;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (m->is_number_integer() && !m->is_number_unsigned()) {
        int64_t v = m->get<int64_t>();
        return v >= kMin && v <= kMax ? int32_t(v) : 0;
    }
    if (m->is_number_unsigned()) {
        uint64_t v = m->get<uint64_t>();
        return v <= uint64_t(kMax) ? int32_t(v) : 0;
    }
    if (m->is_number_float()) {
        double v = std::trunc(m->get<double>());
        return std::isfinite(v) && v >= double(kMin) && v <= double(kMax) ? int32_t(v) : 0;
    }
    return 0;
}

std::string RecordJson::TextOf(const Json* m) {
    if (!m) return {};
    if (m->is_string()) return m->get<std::string>();
    if (m->is_number() || m->is_boolean()) return Dump(*m);
    return {};
}

const char* RecordJson::ReadValue(const Json* m, int32_t& out) {
    out = IntOf(m);
    if (Absent(m) || out != 0) return nullptr;
    // 0 is also what IntOf gives for anything it cannot read.
    if (m->is_number()) {
        double v = m->get<double>();
        return std::isfinite(v) && std::fabs(v) < 1.0 ? nullptr : IntFault(*m);
    }
    return IntFault(*m);
}

const char* RecordJson::ReadValue(const Json* m, float& out) {
    double v = m && m->is_number() ? m->get<double>() : 0.0;
    bool inRange = std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
    out = inRange ? float(v) : 0.0f;
    if (Absent(m) || (m->is_number() && inRange)) return nullptr;
    return m->is_number() ? "is out of range" : "is not a number";
}

const char* RecordJson::ReadValue(const Json* m, std::vector<int32_t>& out) {
    out.clear();
    if (Absent(m)) return nullptr;
    if (!m->is_array()) return "is not a list";
    out.reserve(m->size());
    const char* fault = nullptr;
    for (const auto& element : *m) {
        int32_t value = 0;
        if (ReadValue(&element, value) && !fault) fault = "holds a value that is not an integer";
        out.push_back(value);
    }
    return fault;
}

} // namespace KestrelUtil
