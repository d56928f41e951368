#pragma once
// The 180-day forecast of the no-questions window and the reminder date it
// sets in the catalogue.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/date_time.h"

namespace veltara {

struct Catalogue;

inline constexpr int kForecastDays = 180;

struct ForecastDay {
    std::string dateText;  // "2024/5/7"
    int count = 0;         // stage-2 words whose NextDate is exactly that day
};

// What the no-questions window shows and edits.
struct NoWordsModel {
    std::string caption;              // "+++ title +++"
    std::vector<ForecastDay> days;    // day 1 .. 180
    std::vector<std::string> items;   // drop-down items: date + "  " + count + " "
    bool popUp = true;                // the reminder check box
    int threshold = 10;               // PopUpWN, 5 to 30
    int forecastDay = 0;              // first day whose running sum reaches the threshold; 0 never
    std::string nextLabel;            // "次回 ･･･ 明日 " ...
    std::string popUpDate;            // now + offset + forecastDay, "yyyy/mm/dd h:nn:ss"
};

class LearningEngine;
// Days 1..180 after `todaySerial`, each with the number of stage-2 words
// whose NextDate is exactly that day.
std::vector<ForecastDay> StageTwoForecast(const LearningEngine& engine, int32_t todaySerial);

// First day (1-based) whose running sum of counts reaches the threshold, 0 when none.
int ForecastDayFor(const std::vector<ForecastDay>& days, int threshold);
// "次回 ･･･ " + "明日 " / "明後日 " / n + " 日後 ".
std::string NextForecastLabel(int forecastDay);
// Recomputes forecastDay, nextLabel and popUpDate after the threshold changed.
void UpdateNoWordsModel(NoWordsModel& model, const DateTime& nowPlusOffset);

// Whether a file other than the one in currentSlot still asks for a reminder
// (PopUp "ON" with a date): the tray's autostart entry must then stay.
bool AnotherFileKeepsReminder(const Catalogue& catalogue, int currentSlot);

}  // namespace veltara
