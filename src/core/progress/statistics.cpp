/*
 * Computes the per-file statistics of the status window in 64-bit integers, truncating every
 * fraction and clamping results back into int. The run-end update and the displayed values share
 * one blending rule: this run counts as one more run, or its answers as more answers, in a
 * weighted mean with the stored figures. The TOEIC estimate weights the level counts by the fourth
 * power of the level and scales the sum by the word total.
 */
#include "core/progress/statistics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/store/file_traits.h"
#include "core/store/settings.h"
#include "core/util/date_time.h"

namespace veltara {

StatisticsInput StatisticsFromSettings(const TUD& settings) {
    StatisticsInput s;
    s.norm = settings.Norm;
    // Remaining equals the norm because no question has been answered yet; showEveryTime is true
    // only for a stored 1.
    s.remainingNorm = settings.Norm;
    s.studyRuns = settings.StudyRuns;
    s.correctRate = settings.CorrectRate;
    s.totalAnswered = settings.TotalAnswered;
    s.normAchieveRate = settings.NormAchieveRate;
    s.settingsVersion = settings.SettingsVersion;
    s.levelUpOnFirst = settings.LevelUpOnFirst;
    s.showEveryTime = settings.ShowEveryTime == 1;
    s.startDate = settings.StartDate;
    return s;
}

namespace {

// Results are shown and stored as int; the arithmetic runs in 64 bits and
// lands in range, so no stored value, however odd, can overflow or trap.
int toInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Past runs as a divisor's complement: never below 0, so "runs + 1" is never 0.
int64_t pastRuns(int studyRuns) { return std::max<int64_t>(studyRuns, 0); }

}  // namespace

int AnsweredThisRun(int norm, int remainingNorm) {
    const int64_t n = norm;
    const int64_t r = remainingNorm;
    // Both branches equal norm minus remaining; for example norm 100 with remaining -5 gives 105.
    // Working in 64 bits keeps negating the lowest int defined.
    return toInt(r >= 0 ? n - r : n + -r);
}

int TodayRate(int correct, int answered) {
    if (answered <= 0) return 0;
    // Truncates toward zero; 7 correct of 9 gives 77.
    return toInt(int64_t{correct} * 100 / answered);
}

int BlendedTotalRate(int totalAnswered, int totalRate, int answered, int todayRate) {
    const int64_t all = int64_t{totalAnswered} + answered;
    if (all <= 0) return 0;
    // This is a weighted mean by answer counts: 1000 answers at 70 % plus 50 at 80 % gives 74000 /
    // 1050 = 70.
    return toInt((int64_t{totalAnswered} * totalRate + int64_t{answered} * todayRate) / all);
}

int DisplayedAchieveRate(const StatisticsInput& in) {
    // Before the file's study ends, the stored rate is shown unchanged; after it ends, this run's
    // percentage is blended in as one more run, so norm 100, 120 answered and 4 runs at 90 give
    // (120 + 360) / 5 = 96.
    if (!in.fileEnded || in.norm <= 0) return in.normAchieveRate;
    const int answered = AnsweredThisRun(in.norm, in.remainingNorm);
    const int64_t a = int64_t{answered} * 100 / in.norm;
    const int64_t runs = pastRuns(in.studyRuns);
    return toInt((a + int64_t{in.normAchieveRate} * runs) / (runs + 1));
}

StoredStatistics RunEndUpdate(StoredStatistics s, int norm, int answered, int correct) {
    if (answered <= 0) return s;
    const int r = TodayRate(correct, answered);
    // A negative stored total counts as 0; with answered above 0 the divisor is then at least 1.
    const int64_t total = std::max(s.totalAnswered, 0);
    // ((total x rate / 100 + n x r / 100) / (n + total)) x 100 equals
    // (total x rate + n x r) / (n + total); integers keep the truncation exact.
    s.correctRate = toInt((total * s.correctRate + int64_t{answered} * r) / (int64_t{answered} + total));
    s.totalAnswered = toInt(total + answered);
    const int64_t a = norm > 0 ? int64_t{answered} * 100 / norm : 100;
    const int64_t runs = pastRuns(s.studyRuns);
    s.normAchieveRate = toInt((a + int64_t{s.normAchieveRate} * runs) / (runs + 1));
    return s;
}

int ElapsedDays(const std::string& startDate, int todaySerial, bool fromFileManager) {
    const auto start = ParseDateText(startDate);
    // An unreadable start date counts today as day 1; a start of yesterday gives 2.
    int days = start ? static_cast<int>(todaySerial - DateToSerial(*start)) + 1 : 1;
    if (fromFileManager) days -= 1;
    return days;
}

bool HasToeicEstimate(const std::string& code) { return FileTraitsOf(code).toeicEstimate; }

int ToeicEstimate(const LevelCounts& levels, int wordTotal) {
    int64_t sum = 0;
    for (int i = 1; i <= 12; ++i) {
        const int64_t i4 = int64_t{i} * i * i * i;
        sum += i4 * levels[static_cast<size_t>(i)];
    }
    // Level 99 words add a flat weight of 8 each.
    sum += int64_t{8} * levels[kLevel99Index];
    // The divisor is 0 below 72 words, since 71 × 12 / 860 truncates to 0 and 72 × 12 / 860 to 1.
    const int64_t divisor = int64_t{wordTotal} * 12 / 860;
    if (divisor <= 0) return 330;  // files under 72 words have no meaningful estimate
    // The score starts at 330 and is capped at 860.
    const int64_t score = sum / divisor / 2200 + 330;
    return static_cast<int>(score > 860 ? 860 : score);
}

const char* LevelButtonPrefix(int index) {
    static const char* kNames[14] = {
        "  Big Dipper ( LV 0 )    ", "  Aries ( LV 1 )    ",        "  Taurus ( LV 2 )    ",
        "  Gemini ( LV 3 )    ",     "  Cancer ( LV 4 )    ",       "  Leo ( LV 5 )    ",
        "  Virgo ( LV 6 )    ",      "  Libra ( LV 7 )    ",        "  Scorpio ( LV 8 )    ",
        "  Sagittarius ( LV 9 )    ", "  Capricorn ( LV 10 )    ", "  Aquarius ( LV 11 )    ",
        "  Pisces ( LV 12 )    ",    "  Southern Cross ( LV 99 )    ",
    };
    // Any index outside 0..13 gives an empty prefix.
    return index >= 0 && index < 14 ? kNames[index] : "";
}

}  // namespace veltara
