#pragma once
// What the store does around a damaged file: a copy is kept before the file
// is started over, the learner is offered that reset instead of only being
// shown an error, and the temporaries of interrupted saves are swept.
//
// A reset never destroys the only copy: the damaged file is copied beside
// itself as "<name>.broken-<yyyymmdd-hhmmss>" first (the newest three such
// copies are kept), so the learner, or someone helping them, can recover
// values by hand.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltara {

class DataFileError;
class Dialogs;
struct StorePaths;

inline constexpr int kBrokenCopiesKept = 3;

// Copies file to "<name>.broken-<local date-time>" beside it and removes the
// oldest such copies beyond kBrokenCopiesKept. A folder standing where the
// file belongs is moved to that name instead (and never removed). nullopt when there is nothing
// to copy or the copy fails (the reset goes ahead: refusing would lock the
// learner out for good).
std::optional<std::filesystem::path> KeepBrokenCopy(const std::filesystem::path& file);

// The sentence telling where the copy went ("" when none was made).
std::string BrokenCopyNote(const std::optional<std::filesystem::path>& copy);

// Offers starting a damaged file over: shows the error with the question
// (OK / Cancel). true: the learner chose the reset, and the caller keeps a
// copy and resets. false (Cancel, or no dialogs to ask): the error is marked
// as shown and the caller rethrows it, so the program ends without saving
// and without showing it twice.
bool OfferReset(Dialogs* dialogs, DataFileError& error, std::string_view resetWhat);

// The reset questions of the files that offer one.
extern const char* const kResetRecordsWhat;    // the records of the learning file start over
extern const char* const kResetSettingsWhat;   // the settings of the learning file go back to defaults
extern const char* const kResetCatalogueWhat;  // the file list goes back to its first-run state

// "." + name + ".tmp-" + six characters: the temporaries WriteFileAtomic makes.
bool IsOwnTemporaryName(std::string_view name);
// Removes our temporaries (only regular files with that name) directly in
// folder; returns how many went. Run only while no save can be under way
// (the single-instance guard is held).
size_t SweepTemporaryFiles(const std::filesystem::path& folder);
// The same over every folder the store writes: the data folder and its
// FileInfo/, record/, setting/ and word_user/, and the program folder's
// writable copy (resource/ and site/ downloads).
size_t SweepStoreTemporaries(const StorePaths& paths);

}  // namespace veltara
