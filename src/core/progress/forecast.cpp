/*
 * Builds the no-questions window's forecast: per-day counts of stage-2 words due in the next 180
 * days, the first day whose running total reaches the threshold, its label and reminder date, and
 * whether another catalogue slot still needs the reminder.
 */
#include "core/progress/forecast.h"

#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/study/learning_engine.h"

namespace veltara {

// Counts 3, 4, 5 with threshold 10 give sums 3, 7, 12, so day 3; a threshold of 0 or less gives
// day 1 when any day exists.
int ForecastDayFor(const std::vector<ForecastDay>& days, int threshold) {
    int sum = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        sum += days[i].count;
        if (sum >= threshold) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string NextForecastLabel(int forecastDay) {
    std::string label = "次回 ･･･ ";
    if (forecastDay == 1) return label + "明日 ";
    if (forecastDay == 2) return label + "明後日 ";
    // Any other value, including 0 for never, is written as a number of days.
    return label + std::to_string(forecastDay) + " 日後 ";
}

void UpdateNoWordsModel(NoWordsModel& model, const DateTime& nowPlusOffset) {
    model.forecastDay = ForecastDayFor(model.days, model.threshold);
    model.nextLabel = NextForecastLabel(model.forecastDay);
    DateTime when = nowPlusOffset;
    // With forecastDay 0 the reminder date stays at now plus offset.
    when.date = AddDays(when.date, model.forecastDay);
    model.popUpDate = FormatDatePadded(when.date) + " " + FormatLongTime(when);
}

bool AnotherFileKeepsReminder(const Catalogue& catalogue, int currentSlot) {
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const TDBF& e = catalogue.Slot(slot);
        if (slot != currentSlot && e.PopUp == "ON" && !e.PopUpDate.empty()) return true;
    }
    return false;
}

std::vector<ForecastDay> StageTwoForecast(const LearningEngine& engine, int32_t todaySerial) {
    // Index 0 is left unused so that index i means i days after today.
    std::vector<int> counts(kForecastDays + 1, 0);
    for (int w = 1; w <= engine.wordCount(); ++w) {
        const WordState& s = engine.word(w);
        if (s.stage != 2 || s.nextDate == kNoDate) continue;
        // Words due today, in the past or beyond day 180 are not counted; the subtraction is done
        // in 64 bits.
        const int64_t i = int64_t{s.nextDate} - todaySerial;
        if (i >= 1 && i <= kForecastDays) ++counts[static_cast<size_t>(i)];
    }
    std::vector<ForecastDay> days;
    for (int i = 1; i <= kForecastDays; ++i) {
        days.push_back(ForecastDay{FormatDateText(SerialToDate(todaySerial + i)), counts[static_cast<size_t>(i)]});
    }
    return days;
}

}  // namespace veltara
