/*
 * Converts between calendar dates and a count of seconds from 0001-01-01, and reads and prints the
 * fixed text form. Both directions count days in years that begin on 1 March, which puts the leap
 * day last and keeps month lengths regular. Parse checks each range before it calls FromCivil,
 * which checks none.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace Platform {

namespace {
// Proleptic Gregorian calendar in 400-year eras; day 0 is 0001-01-01.
constexpr int64_t kDaysTo0001 = 306; // 0000-03-01 .. 0001-01-01

// For 0001-01-01, January moves y to 0, doy is (153 * 10 + 2) / 5 = 306, and taking off
// kDaysTo0001 leaves day 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - kDaysTo0001;
}

void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days + kDaysTo0001;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The divisions take out leap days before dividing by 365. On an era's last day, 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t width, int& out) {
    out = 0;
    for (size_t i = 0; i < width; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
} // namespace

// Parts out of range carry over: hour 24 becomes hour 0 of the next day.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index. 2024-02-29 passes, 2023-02-29
    // does not.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59)
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime DateTime::ParseOrMin(std::string_view text) { return Parse(text).value_or(MinValue()); }

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return d;
}

} // namespace Platform
