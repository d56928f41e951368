#pragma once
// Calendar dates and local date-times as the trainer stores them.
//
// Dates are kept as a day serial counted from 1899/12/30 (serial 0), the zero
// date that catalogue files write for "no file". Date texts are year "/" month
// "/" day without leading zeros ("2024/5/7"); readers also accept the padded
// form ("2024/05/07").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltara {

struct Date {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const Date&, const Date&) = default;
};

struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Days since 1899/12/30 (negative before it).
int64_t DateToSerial(const Date& d);
Date SerialToDate(int64_t serial);
Date AddDays(const Date& d, int64_t days);
bool IsValidDate(int year, int month, int day);

// "2024/5/7".
std::string FormatDateText(const Date& d);
// "2024/05/07" (the padded short-date form used where a fixed width reads better).
std::string FormatDatePadded(const Date& d);
// The week of the year for the weekly picture: days back to a 1 January (a
// whole year back on 1 January itself), / 7 + 1, at most 52.
int WeekOfYear(const Date& today);
// "h:nn:ss" long time, e.g. "7:05:09".
std::string FormatLongTime(const DateTime& t);
// Accepts "y/m/d" with or without leading zeros; anything after the date
// (a space and a time) is ignored. nullopt for anything else.
std::optional<Date> ParseDateText(std::string_view text);
// "y/m/d h:nn:ss" (time optional, then midnight).
std::optional<DateTime> ParseDateTimeText(std::string_view text);

}  // namespace veltara
