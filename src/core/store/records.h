#pragma once
// Learning record files: record/Record_<code>.dat in the data folder.
//
// UTF-8 with a byte-order mark, CR LF, one line per learning word (line i is
// word i), 15 TAB-separated fields: headword, Stage, CountHistory,
// CountHistoryLength, DateHistory, DateHistoryLength, AskedCount, WrongCount,
// ResetCount, Level, NextCount, NextDate, StarX, StarY, Lapsed ("TRUE" or
// "FALSE"). Older releases wrote UTF-16 little endian; those files are still
// read. A history text is a run of entries "<mark>[<level>]", for example
// "16[1]40[2]" or "2024/5/7[6]".
//
// A missing or damaged record file starts the file's learning over; a number
// that does not parse or lies outside its range is a DataFileError, for which
// the learner is offered the same reset (a copy of the damaged file kept
// beside it) or the end of the program without saving.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/store/tango.h"

namespace veltara {

struct StorePaths;
struct TUD;
struct SettingsContext;
class Dialogs;
class Random;

// The message for a damaged record or settings file.
extern const char* const kDamagedRecordMessage;  // "記録ファイルが損傷しています。内容を初期化します。"

// What the record functions need from around them.
struct RecordContext {
    const StorePaths* paths = nullptr;
    std::string code;                                 // current learning-file code
    TUD* settings = nullptr;                          // reset by ResetRecords
    const SettingsContext* settingsContext = nullptr;
    Dialogs* dialogs = nullptr;                       // the damage message
    Random* random = nullptr;                         // star positions of new words
    bool simulationRunning = false;                   // SaveRecords writes nothing then
};

std::filesystem::path RecordFilePath(const StorePaths& paths, std::string_view code);

// Damage test: false (after showing kDamagedRecordMessage when dialogs is
// given) for an empty file, a file of one line, or one whose first line is only
// a UTF-16 byte-order mark.
bool CheckRecordFile(const std::filesystem::path& file, Dialogs* dialogs);

// Puts a word into the new-word state. keepCounters keeps AskedCount,
// WrongCount, ResetCount, StarX and StarY.
void ResetWordRecord(TTango& word, bool keepCounters, Random& random);
void ResetWordRecord(WordTable& table, int n, bool keepCounters, Random& random);

// Parses the history text of the word's current stage into its arrays (stage
// 1: CountMarks/CountLevels, stage 2: DateMarks/DateLevels, stage 3: none).
// Parsing stops at the end of the text or at an entry without "[" and "]".
// Throws DataFileError (file, line) when a count mark is not a number.
void ParseHistory(TTango& word, const std::filesystem::path& file = {}, int line = 0);
// The text form of the current history arrays (entries 1..length).
std::string FormatCountHistory(const TTango& word);
std::string FormatDateHistory(const TTango& word);

// One record line of word (fields 1..15) and its reading into target (fields
// 2..15; the headword is not touched). A number outside its range (stage 1..3,
// history lengths 0..100, counts >= 0, level 0..12 or 99, star positions on the
// map, a NextDate that is no date) is a DataFileError like a non-number.
std::string FormatRecordLine(const TTango& word);
void ParseRecordLine(std::string_view line, TTango& target, const std::filesystem::path& file, int lineNumber);

// Star positions of new words: 1..kStarMapWidth, 1..kStarMapHeight (records
// may also hold 0, a star not placed yet).
inline constexpr int kStarMapWidth = 1024;
inline constexpr int kStarMapHeight = 768;

// Levels a record may hold: 0 to 12, or 99 for a word left out of questions.
bool IsRecordLevel(int level);

// The record file's lines: UTF-8 (mark dropped), or UTF-16 little endian when
// that gives a single line.
std::vector<std::string> ReadRecordFileLines(const std::filesystem::path& file);

// Reads the current file's records into the table; missing or damaged files
// start over (ResetRecords). byHeadword: the user file changed since the last
// run, so each record goes to the word with its headword (records of vanished
// headwords are dropped); otherwise record i goes to word i. Lines beyond the
// table's capacity are ignored.
void ReadRecords(const RecordContext& context, WordTable& table, const FirstLetterIndex* byHeadword);
// Writes words 1..TangoTotal (atomically; nothing while a simulation runs).
void SaveRecords(const RecordContext& context, const WordTable& table);
// Starts the file's learning over: start date today, settings to their
// defaults (saved unless created in this run), every word new, records saved
// (before the settings). The old record file is kept beside the new one
// (KeepBrokenCopy).
void ResetRecords(const RecordContext& context, WordTable& table);

}  // namespace veltara
