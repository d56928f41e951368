#pragma once
// The rules of the file manager window: which rows can be used, the "NW"
// marks, the on/off rule that keeps one file selected, the calling-order
// swap, what the statistics button may show and the row captions. The
// window only shows these answers.
#include <array>
#include <string>

#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/util/date_time.h"

namespace veltara {

struct StorePaths;

// One value per slot 1..49 (index 0 unused).
template <typename T>
using SlotArray = std::array<T, kCatalogueSlots + 1>;

inline constexpr const char* kFileManagerCaption = " 学習ファイルの管理";
inline constexpr const char* kDownloadingNotice =
    "▼ 最新の学習ファイルをダウンロードしています。しばらくお待ちください。";
inline constexpr const char* kDownloadFailedMessage = "ダウンロードできませんでした　";
inline constexpr const char* kNotStudiedMessage = "まだ学習していないファイルです";
inline constexpr const char* kSettingsNextStartMessage = "設定の変更は次回起動時に反映されます";
inline constexpr const char* kSpreadsheetNeededToStudyOn = "ユーザーファイルの学習にはLibreOffice Calcのインストールが必要です";
inline constexpr const char* kSpreadsheetNeededForStatistics =
    "ユーザーファイルで学習するにはLibreOffice Calcのインストールが必要です";
inline constexpr const char* kNoQuestionsTodayHint = "今日は出題がありません";

// A maker row can be used when the site has published its file (version
// above 0); user rows always can.
bool SlotSelectable(const Catalogue& catalogue, int slot);

// The "NW" mark: a checked slot whose next popup date is set and lies after
// today (a date on today or before shows no mark).
bool ShowsNoQuestionsMark(bool checked, const TDBF& entry, const Date& today);

// Unchecking slot is allowed only while another slot stays checked.
bool MayUncheck(const SlotArray<bool>& checked, int slot);

// The order spin edits. values holds the numbers the 49 spin edits show, with
// slot's already changed by its arrow; oldOrder is slot's number before the
// change. A number above every other slot's becomes one more than the
// largest of them (nothing swapped); a number another slot holds swaps the
// two places: the other slot takes oldOrder. Returns the slot that was
// swapped with (0 none); oldOrder becomes slot's new number.
int ApplyOrderChange(SlotArray<int>& values, int slot, int& oldOrder);

// The catalogue's order numbers as the spin edits show them (0 for a number
// that cannot be read).
SlotArray<int> OrderNumbers(const Catalogue& catalogue);

// What the statistics button of a slot can show.
enum class StatisticsAvailability {
    Available,         // the file is installed (and, for user files, its sheet exists)
    NotStudied,        // "まだ学習していないファイルです"
    NeedsSpreadsheet,  // a user file without the spreadsheet program
};
StatisticsAvailability StatisticsFor(const StorePaths& paths, int slot, bool spreadsheetInstalled);

// The caption of a maker row: the language or subject of the slot's file and
// its number of entries (when the catalogue knows it), e.g. "英単語 3000".
// A slot without a file of its own shows "－".
std::string MakerSlotCaption(int slot, const TDBF& entry);

// Where a maker file is downloaded to before it is moved into resource/.
std::filesystem::path FileManagerDownloadTemp(const StorePaths& paths);
// The server path of slot's learning file, "/Programs/<code>_enc.dat".
std::string LearningFileServerPath(const std::string& code);

}  // namespace veltara
