/*
 * Builds and prints database paths from separate keys. Of checks each segment with IsValidKey
 * before storing it, and the text forms rely on this: no stored segment is empty or contains a
 * slash.
 */
#include "platform/Backend.h"
#include "platform/WebRequest.h"

namespace Platform {

bool DatabasePath::IsValidKey(std::string_view segment) {
    if (segment.empty()) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass instead of appearing negative.
    for (unsigned char c : segment)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '.' || c == '$' || c == '#' || c == '[' ||
            c == ']')
            return false;
    return true;
}

// One bad segment rejects the whole path; an empty list gives the root path, whose texts are
// empty.
std::optional<DatabasePath> DatabasePath::Of(std::initializer_list<std::string_view> segments) {
    DatabasePath path;
    for (auto segment : segments) {
        if (!IsValidKey(segment)) return std::nullopt;
        path.segments_.emplace_back(segment);
    }
    return path;
}

std::string DatabasePath::Text() const {
    std::string out;
    for (auto& s : segments_)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

std::string DatabasePath::Encoded() const {
    std::string out;
    // Segments are encoded one by one, which leaves the slashes between them as separators.
    for (auto& s : segments_)
        out += (out.empty() ? "" : "/") + WebRequests::PercentEncode(s);
    return out;
}

std::string DatabasePath::LastKey() const {
    return segments_.empty() ? std::string() : segments_.back();
}

} // namespace Platform
