#pragma once
// A local date-time with one-second resolution, and the one stored text form of time stamps,
// "yyyy-MM-dd HH:mm:ss", which reads back exactly and sorts chronologically.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class DateTime {
public:
    constexpr DateTime() = default; // the minimum date: 0001-01-01 00:00:00
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    static constexpr DateTime MinValue() { return DateTime(); }

    // Reads the stored form; nullopt for anything else (empty, malformed, out of range).
    static std::optional<DateTime> Parse(std::string_view text);
    // The stored form, with an unreadable text counting as the minimum date.
    static DateTime ParseOrMin(std::string_view text);
    std::string ToString() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(seconds_ / 3600 % 24); }
    int Minute() const { return int(seconds_ / 60 % 60); }
    int Second() const { return int(seconds_ % 60); }
    DateTime Date() const { return DateTime(seconds_ - seconds_ % 86400); }

    DateTime AddSeconds(int64_t s) const { return DateTime(seconds_ + s); }
    DateTime AddMinutes(int64_t m) const { return AddSeconds(m * 60); }
    DateTime AddHours(int64_t h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }

    // Seconds from other to this (positive when this is later).
    int64_t SecondsSince(DateTime other) const { return seconds_ - other.seconds_; }
    int64_t TotalSeconds() const { return seconds_; }
    static DateTime FromTotalSeconds(int64_t s) { return DateTime(s); }

    auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}
    int64_t seconds_ = 0; // since 0001-01-01 00:00:00
};

} // namespace Platform
