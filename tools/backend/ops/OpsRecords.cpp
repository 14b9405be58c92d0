/*
 * Checks what operators want to post to players and turns it into JSON. Admin JSON is read into a
 * record, the record is checked against a given current time, and a record that passes is written
 * out under the game's own member names. A check or read returns one refusal line, or nullopt when
 * it finds nothing wrong, so callers can stop at the first line they get. The functions keep no
 * state between calls; time texts are read and written in the local time zone.
 */
#include "OpsRecords.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace FindletOps {

namespace {

// long long, so that multiplying it by a day count is not done in int.
constexpr long long kDay = 24 * 60 * 60;
constexpr size_t kMaxText = 1000; // bytes of a message text
constexpr size_t kMaxButton = 60; // bytes of a button caption
constexpr size_t kMaxAddress = 2000;
constexpr int kMaxExpireDays = 3650;

// The top bits of a lead byte give the sequence length, and the bytes after it must look like
// 10xxxxxx. For C3 A9, C3 >> 5 is 6, so the length is 2, and A9 & C0 is 80, which passes. A stray
// continuation byte gets length 0 and is refused, as is a sequence cut off by the end of the text.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The loop variable is unsigned: with a signed char, bytes from 0x80 up would be negative and
// count as control characters. A space (0x20) is not one, so callers that refuse spaces must look
// for them separately.
bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The limit counts bytes, not characters: 60 bytes hold 20 characters of three bytes each.
std::optional<std::string> CheckText(const std::string& what, const std::string& text, size_t limit,
                                     bool required) {
    if (required && text.empty()) return what + " is empty";
    if (!ValidUtf8(text)) return what + " is not valid UTF-8";
    if (text.size() > limit) return what + " is longer than " + std::to_string(limit) + " bytes";
    return std::nullopt;
}

// Amounts arrive as long long, so one too big for an int can be refused here: 2147483647 passes,
// 2147483648 does not.
std::optional<std::string> CheckAmount(const std::string& what, long long amount) {
    if (amount < 0) return what + " must not be negative (" + std::to_string(amount) + ")";
    if (amount > INT_MAX)
        return what + " must be at most " + std::to_string(INT_MAX) + " (" +
               std::to_string(amount) + ")";
    return std::nullopt;
}

// The time or now; nullopt (with the refusal in error) when the text is not a date-time.
std::optional<std::time_t> TimeOrNow(const std::string& what, const std::string& text,
                                     std::time_t now, std::optional<std::string>& error) {
    if (text.empty()) return now;
    auto time = ParseTime(text);
    if (!time) error = what + " \"" + text + "\" is not a date-time yyyy-MM-dd HH:mm:ss";
    return time;
}

// The game's message kinds, by the names of their numbers.
struct TypeName {
    const char* name;
    int number;
    // Kinds with false stay in the table so that CheckGift can tell a known but refused kind from
    // an unknown one.
    bool operatorsMaySend;
};
constexpr TypeName kTypes[] = {
    {"reward_cash", 1, true},     {"url", 2, true},     {"ad", 3, false},
    {"report", 4, true},          {"review", 5, true},  {"reward_attend", 6, false},
    {"reward_connect", 7, false}, {"misson", 8, false},
};

// Takes the name or the plain decimal number: "reward_cash" and "1" find the same entry, "01"
// finds none. The pointer is into the constant table and stays valid.
const TypeName* FindType(const std::string& text) {
    for (auto& type : kTypes)
        if (text == type.name || text == std::to_string(type.number)) return &type;
    return nullptr;
}

// A missing key is no error and leaves out as it was, so the record's default stands. A failed
// conversion also leaves out unchanged, since get throws before the assignment.
template <class T> std::optional<std::string> Read(const Json& json, const char* key, T& out) {
    if (!json.contains(key)) return std::nullopt;
    try {
        out = json.at(key).get<T>();
    } catch (const std::exception&) {
        return std::string("\"") + key + "\" has the wrong type";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::time_t> ParseTime(const std::string& text) {
    if (text.size() != 19) return std::nullopt;
    std::tm tm{};
    // Takes whatever follows the seconds. Short fields padded to 19 characters would fill it and
    // make sscanf return 7 instead of 6.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &tail) != 6)
        return std::nullopt;
    std::tm asked = tm;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // Lets mktime work out whether daylight saving applies at that time.
    tm.tm_isdst = -1;
    std::time_t time = std::mktime(&tm);
    // mktime rolls "02-30" over into March: a date that is not in the calendar is refused.
    if (time == -1 || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon - 1 ||
        tm.tm_hour != asked.tm_hour || tm.tm_min != asked.tm_min || tm.tm_sec != asked.tm_sec)
        return std::nullopt;
    return time;
}

std::string FormatTime(std::time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::string TerminalText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        // U+0080 to U+009F are C2 followed by 80 to 9F in UTF-8. The pair becomes a single "?", so
        // the second byte is skipped below.
        bool c1 = c == 0xC2 && i + 1 < text.size() &&
                  static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            out += '?';
            if (c1) ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::optional<std::string> CheckGift(const GiftMessage& gift, std::time_t now) {
    const TypeName* type = FindType(gift.type);
    if (!type)
        return "unknown message type \"" + gift.type +
               "\": the game takes reward_cash, url, report or review";
    if (!type->operatorsMaySend)
        return "message type " + gift.type +
               " is made by the game itself; send reward_cash, url, report or review";
    if (auto error = CheckText("the message text", gift.text, kMaxText, true)) return error;
    if (auto error = CheckText("the button text", gift.button, kMaxButton, true)) return error;
    if (auto error = CheckAmount("coins", gift.coins)) return error;
    if (auto error = CheckAmount("hints", gift.hints)) return error;
    // Negative hints were refused above, so only 0 gets past this line.
    if (gift.hints > 0)
        return "a gift message pays coins only; hints are given with connect rewards";
    if (gift.expireDays < 1 || gift.expireDays > kMaxExpireDays)
        return "the expiry must be 1 to " + std::to_string(kMaxExpireDays) + " days, not " +
               std::to_string(gift.expireDays);
    std::optional<std::string> error;
    auto from = TimeOrNow("the time", gift.time, now, error);
    if (!from) return error;
    // Days are counted as 86400 seconds from the start time. With expireDays 1, a start exactly
    // 86400 seconds ago is already refused.
    if (*from + gift.expireDays * kDay <= now)
        return "the message would expire at " + FormatTime(*from + gift.expireDays * kDay) +
               ", which is past";
    if (!gift.address.empty()) {
        if (!StartsWithNoCase(gift.address, "http://") &&
            !StartsWithNoCase(gift.address, "https://") &&
            !StartsWithNoCase(gift.address, "mailto:"))
            return "the address \"" + gift.address + "\" is not an http, https or mailto address";
        if (HasControl(gift.address) || gift.address.find(' ') != std::string::npos ||
            gift.address.size() > kMaxAddress || !ValidUtf8(gift.address))
            return "the address holds spaces or control characters, or is too long";
    }
    return std::nullopt;
}

// The type lookup is dereferenced unchecked, so the gift must have passed CheckGift. An empty time
// becomes now, written out in full.
Json GiftJson(const GiftMessage& gift, std::time_t now) {
    std::optional<std::string> ignored;
    std::time_t from = TimeOrNow("", gift.time, now, ignored).value_or(now);
    return Json{{"type", FindType(gift.type)->number},
                {"msg", gift.text},
                {"tm", FormatTime(from)},
                {"expire_day", gift.expireDays},
                {"cash", gift.coins},
                {"hint", gift.hints},
                {"accept", gift.button},
                {"url", gift.address}};
}

std::optional<std::string> GiftFromJson(const Json& json, GiftMessage& out) {
    if (!json.is_object()) return "the message is not a JSON object";
    // A type given as the number 4 is kept as the text "4", which FindType accepts like "report".
    if (json.contains("type") && json["type"].is_number_integer())
        out.type = std::to_string(json["type"].get<long long>());
    else if (auto error = Read(json, "type", out.type))
        return error;
    // The braced list runs every Read before the loop looks at the results. After a refusal, out
    // may therefore already hold the other members; the first error in list order is returned.
    for (auto error : {Read(json, "text", out.text), Read(json, "time", out.time),
                       Read(json, "expireDays", out.expireDays), Read(json, "coins", out.coins),
                       Read(json, "hints", out.hints), Read(json, "button", out.button),
                       Read(json, "address", out.address)})
        if (error) return error;
    return std::nullopt;
}

// Uses the same keys as GiftFromJson, so a gift can be read back; an empty time stays empty here,
// unlike in GiftJson.
Json GiftToJson(const GiftMessage& gift) {
    return Json{{"type", gift.type},     {"text", gift.text},
                {"time", gift.time},     {"expireDays", gift.expireDays},
                {"coins", gift.coins},   {"hints", gift.hints},
                {"button", gift.button}, {"address", gift.address}};
}

std::optional<std::string> CheckConnectReward(const ConnectRewardRecord& reward, std::time_t now) {
    if (!ValidId(reward.id))
        return "the reward id \"" + reward.id + "\" is not 1 to 64 of A-Z a-z 0-9 _ -";
    if (auto error = CheckText("the message text", reward.text, kMaxText, true)) return error;
    if (auto error = CheckAmount("coins", reward.coins)) return error;
    if (auto error = CheckAmount("hints", reward.hints)) return error;
    if (reward.coins == 0 && reward.hints == 0) return "the reward gives neither coins nor hints";
    if (reward.coins > 0 && reward.hints > 0)
        return "the game pays only the coins of a reward that has both; give coins or hints";
    std::optional<std::string> error;
    auto begin = TimeOrNow("the beginning", reward.begin, now, error);
    if (!begin) return error;
    // Must come before TimeOrNow, which would read an empty end as now.
    if (reward.end.empty()) return "the reward has no end";
    auto end = TimeOrNow("the end", reward.end, now, error);
    if (!end) return error;
    if (*end <= now) return "the reward's end " + reward.end + " is past";
    // Matters for a begin in the future: an end can lie after now and still not after begin.
    if (*end <= *begin) return "the reward ends before it begins";
    return std::nullopt;
}

// The id is left out of the object. Begin and end are passed on as typed, except that an empty
// begin becomes the time of this call.
Json ConnectRewardJson(const ConnectRewardRecord& reward, std::time_t now) {
    return Json{{"begin", reward.begin.empty() ? FormatTime(now) : reward.begin},
                {"end", reward.end},
                {"cash", reward.coins},
                {"hint", reward.hints},
                {"msg", reward.text}};
}

std::optional<std::string> ConnectRewardFromJson(const Json& json, ConnectRewardRecord& out) {
    if (!json.is_object()) return "the reward is not a JSON object";
    for (auto error : {Read(json, "id", out.id), Read(json, "begin", out.begin),
                       Read(json, "end", out.end), Read(json, "coins", out.coins),
                       Read(json, "hints", out.hints), Read(json, "text", out.text)})
        if (error) return error;
    return std::nullopt;
}

Json ConnectRewardToJson(const ConnectRewardRecord& reward) {
    return Json{{"id", reward.id},       {"begin", reward.begin}, {"end", reward.end},
                {"coins", reward.coins}, {"hints", reward.hints}, {"text", reward.text}};
}

} // namespace FindletOps
