/*
 * Converts between calendar dates and day serials counted from 1899/12/30, and parses and formats
 * slash-separated date text and colon-separated time text. daysFromCivil and civilFromDays shift
 * the year to start in March, so the leap day falls last, and they work in 400-year eras of 146097
 * days. The serial functions subtract or add the epoch's day number. Parsing checks every field
 * with parseInt, IsValidDate and explicit range limits.
 */
#include "core/util/date_time.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace veltara {
namespace {

// Howard Hinnant's days-from-civil algorithm, counted from 1970/1/1.
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are counted from March, so March 1 is doy 0 and January (m + 9 = 10) starts at (1530
    // + 2) / 5 = 306. February then ends on doy 365 in a leap year, which puts the leap day last.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970/1/1 in this March-based count, so the result is 0 for that
    // date.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

Date civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Computed at compile time, so dates work in other files' static initialisers too.
constexpr int64_t kSerialEpoch = daysFromCivil(1899, 12, 30);

bool parseInt(std::string_view s, int& out) {
    // At most nine characters are allowed, which keeps any accepted value within int. The whole
    // text must be consumed, so trailing letters or spaces fail.
    if (s.empty() || s.size() > 9) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The epoch is serial 0 and the next day is 1. Since daysFromCivil gives 1970/1/1 the value 0,
// that date comes out as serial 25569.
int64_t DateToSerial(const Date& d) {
    return daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) - kSerialEpoch;
}

Date SerialToDate(int64_t serial) { return civilFromDays(serial + kSerialEpoch); }

// Going through the serial carries across months, years and leap days, and a negative count moves
// back.
Date AddDays(const Date& d, int64_t days) { return SerialToDate(DateToSerial(d) + days); }

bool IsValidDate(int year, int month, int day) {
    // Only years 1 to 9999 are accepted. Leap years follow the Gregorian rule: divisible by 4,
    // except centuries not divisible by 400. So year 1900 gets 28 days in February and year 2000
    // gets 29.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int max = (month == 2 && leap) ? 29 : kDays[month - 1];
    return day <= max;
}

std::string FormatDateText(const Date& d) {
    return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day);
}

std::string FormatDatePadded(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

std::string FormatLongTime(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::optional<Date> ParseDateText(std::string_view text) {
    const auto space = text.find(' ');
    // Anything after the first space, such as a time, is ignored here.
    if (space != std::string_view::npos) text = text.substr(0, space);
    const auto s1 = text.find('/');
    if (s1 == std::string_view::npos) return std::nullopt;
    const auto s2 = text.find('/', s1 + 1);
    if (s2 == std::string_view::npos) return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!parseInt(text.substr(0, s1), y) || !parseInt(text.substr(s1 + 1, s2 - s1 - 1), m) ||
        !parseInt(text.substr(s2 + 1), d))
        return std::nullopt;
    if (!IsValidDate(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

std::optional<DateTime> ParseDateTimeText(std::string_view text) {
    auto date = ParseDateText(text);
    if (!date) return std::nullopt;
    DateTime result{*date, 0, 0, 0};
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return result;
    std::string_view time = text.substr(space + 1);
    int parts[3] = {0, 0, 0};
    // Hours and minutes are taken up to the next colon and seconds take the rest, so an extra
    // colon or a missing field fails either parseInt or the colon check.
    for (int i = 0; i < 3; ++i) {
        const auto colon = time.find(':');
        const std::string_view part = i < 2 ? time.substr(0, colon) : time;
        if (!parseInt(part, parts[i])) return std::nullopt;
        if (i < 2) {
            if (colon == std::string_view::npos) return std::nullopt;
            time = time.substr(colon + 1);
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    result.hour = parts[0];
    result.minute = parts[1];
    result.second = parts[2];
    return result;
}

int WeekOfYear(const Date& today) {
    const int64_t serial = DateToSerial(today);
    int64_t days = serial - DateToSerial(Date{today.year, 1, 1});
    // On the first of January days is 0, so the span from the previous year's first of January is
    // used instead. 365 days gives 365 / 7 + 1 = 53, which the clamp reduces to 52.
    if (days == 0) days = serial - DateToSerial(Date{today.year - 1, 1, 1});
    return static_cast<int>(std::min<int64_t>(days / 7 + 1, 52));
}

}  // namespace veltara
