/*
 * Writes, reads and replays the per-file answer journal. AnswerJournal::append opens the file on
 * first use and writes a checksummed header together with the first entry. The header holds the
 * size and FNV-1a 64 hash of the record file. Each later change adds one checksummed entry line,
 * and a Syncer thread runs fdatasync on what was written, which waitDurable waits for. ReadJournal
 * stops at the first cut or failing line. ReplayJournal checks the header and every entry against
 * the record file and the loaded table before laying all entries over it, or puts the file aside
 * under a new name.
 */
#include "core/store/answer_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/platform/dialogs.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

const char* const kJournalWriteFailedMessage =
    "解答の記録（ジャーナル）を書き込めませんでした。学習は続けられますが、異常終了した場合はこのファイルを開いてからの解答が失われます。";
const char* const kJournalMismatchMessage =
    "この学習ファイルに合わない解答の記録（ジャーナル）が見つかりました。適用せずに、次の名前で残しました：";

namespace {

// The header's first two fields; ParseJournalHeader rejects any line where either differs, so a
// journal of another format version is never read as entries.
constexpr std::string_view kMagic = "VELTARA-JOURNAL";
constexpr std::string_view kVersion = "1";
// An entry line therefore has 7 + 15 = 22 tab-separated fields before its checksum;
// ParseJournalEntry rejects any other count.
constexpr size_t kRecordFields = 15;
constexpr size_t kEntryLeadFields = 7;  // E, kind, word, choices, remaining, correct, time

// FNV-1a 32-bit: XOR each byte in, then multiply by the FNV prime, relying on unsigned wraparound.
uint32_t fnv32(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Zero-padded lowercase hex of at least digits characters, e.g. 255 with 8 digits gives 000000ff;
// 24 bytes hold the 16 digits of any uint64_t.
std::string hex(uint64_t v, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}

// Only lowercase digits are accepted, as hex() writes them; at most 16 digits, so the value cannot
// overflow uint64_t.
std::optional<uint64_t> parseHex(std::string_view s) {
    if (s.empty() || s.size() > 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
}

// The 18-character limit keeps any accepted value, sign included, inside int64_t without overflow
// checks.
std::optional<int64_t> parseNumber(std::string_view s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    bool negative = s[0] == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// The line without its checksum, when the checksum at its end is right.
std::optional<std::string_view> checkedBody(std::string_view line) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const auto sum = parseHex(line.substr(tab + 1));
    const std::string_view body = line.substr(0, tab);
    // Exactly eight digits are required, as withChecksum writes them, so a checksum shortened by a
    // cut fails even when its remaining digits parse.
    if (!sum || line.size() - tab - 1 != 8 || *sum != fnv32(body)) return std::nullopt;
    return body;
}

std::string withChecksum(const std::string& body) { return body + "\t" + hex(fnv32(body), 8); }

std::string formatWhen(const DateTime& t) { return FormatDateText(t.date) + " " + FormatLongTime(t); }

// Reads what formatWhen writes: a date, one space, then hours 0..23, minutes and seconds 0..59;
// "9:05:30" gives 9, 5, 30.
std::optional<DateTime> parseWhen(std::string_view s) {
    const size_t space = s.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto date = ParseDateText(s.substr(0, space));
    if (!date) return std::nullopt;
    const auto parts = SplitFields(s.substr(space + 1), ':');
    if (parts.size() != 3) return std::nullopt;
    const auto h = parseNumber(parts[0]), m = parseNumber(parts[1]), sec = parseNumber(parts[2]);
    if (!h || !m || !sec || *h < 0 || *h > 23 || *m < 0 || *m > 59 || *sec < 0 || *sec > 59) return std::nullopt;
    return DateTime{*date, static_cast<int>(*h), static_cast<int>(*m), static_cast<int>(*sec)};
}

bool fitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Syncs the folder after the journal is created so the new name itself survives a power cut; a
// folder that cannot be opened is skipped.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// write may accept fewer bytes than asked, so this loops until all are written; EINTR is retried,
// any other error gives false.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Moves the journal out of the way under a new name; the name used.
fs::path putAside(const fs::path& journal, const std::string& suffix) {
    fs::path target = journal;
    target += "." + suffix;
    std::error_code ec;
    fs::rename(journal, target, ec);
    if (ec) {
        // It must not be read again at the next opening either way.
        fs::remove(journal, ec);
        // An empty path tells the caller that no copy was kept.
        return {};
    }
    return target;
}

}  // namespace

fs::path JournalFilePath(const StorePaths& paths, std::string_view code) {
    return paths.DataPath("record/Record_" + std::string(code) + ".journal");
}

// Size plus FNV-1a 64 over the whole file; both must equal the header's values for ReplayJournal
// to apply a journal.
std::optional<FileIdentity> IdentityOf(const fs::path& file) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : *bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return FileIdentity{bytes->size(), h};
}

std::string FormatJournalHeader(const JournalHeader& h) {
    return withChecksum(std::string(kMagic) + "\t" + std::string(kVersion) + "\t" + h.code + "\t" +
                        std::to_string(h.wordCount) + "\t" + std::to_string(h.baseSize) + "\t" +
                        hex(h.baseHash, 16));
}

std::optional<JournalHeader> ParseJournalHeader(std::string_view line) {
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const auto f = SplitFields(*body);
    if (f.size() != 6 || f[0] != kMagic || f[1] != kVersion) return std::nullopt;
    const auto count = parseNumber(f[3]);
    const auto size = parseNumber(f[4]);
    const auto hash = parseHex(f[5]);
    // The word count must fit an int, and neither it nor the size may be negative.
    if (!count || !fitsInt(*count) || *count < 0 || !size || *size < 0 || !hash) return std::nullopt;
    return JournalHeader{std::string(f[2]), static_cast<int>(*count), static_cast<uint64_t>(*size), *hash};
}

std::string FormatJournalEntry(const JournalEntry& e) {
    return withChecksum("E\t" + std::string(1, static_cast<char>(e.kind)) + "\t" + std::to_string(e.word) + "\t" +
                        std::to_string(e.choices) + "\t" + std::to_string(e.remaining) + "\t" +
                        std::to_string(e.correct) + "\t" + formatWhen(e.when) + "\t" + e.record);
}

std::optional<JournalEntry> ParseJournalEntry(std::string_view line) {
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const auto f = SplitFields(*body);
    if (f.size() != kEntryLeadFields + kRecordFields || f[0] != "E" || f[1].size() != 1) return std::nullopt;
    JournalEntry e;
    switch (f[1][0]) {
        case 'A': e.kind = JournalKind::Answer; break;
        case 'U': e.kind = JournalKind::Undo; break;
        case 'X': e.kind = JournalKind::Exclusion; break;
        default: return std::nullopt;
    }
    const auto word = parseNumber(f[2]), choices = parseNumber(f[3]), remaining = parseNumber(f[4]),
               correct = parseNumber(f[5]);
    const auto when = parseWhen(f[6]);
    // Word numbers start at 1; choices stays int64_t so only its sign is checked, and remaining
    // may be negative.
    if (!word || !fitsInt(*word) || *word < 1 || !choices || *choices < 0 || !remaining || !fitsInt(*remaining) ||
        !correct || !fitsInt(*correct) || *correct < 0 || !when)
        return std::nullopt;
    e.word = static_cast<int>(*word);
    e.choices = *choices;
    e.remaining = static_cast<int>(*remaining);
    e.correct = static_cast<int>(*correct);
    e.when = *when;
    // The record is the rest of the body from where the eighth field starts, so its 15 fields keep
    // their written tabs instead of being joined again.
    const size_t start = static_cast<size_t>(f[kEntryLeadFields].data() - body->data());
    e.record = std::string(body->substr(start));
    return e;
}

std::optional<JournalContents> ReadJournal(const fs::path& file) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    std::string_view rest = *bytes;
    // Only lines with their line end are whole; what follows the last one was cut.
    auto nextLine = [&rest]() -> std::optional<std::string_view> {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    // A file without a whole, valid header line gives nullopt, which ReplayJournal treats as
    // holding no entries and removes.
    const auto first = nextLine();
    if (!first) return std::nullopt;
    const auto header = ParseJournalHeader(*first);
    if (!header) return std::nullopt;
    JournalContents c;
    c.header = *header;
    while (auto line = nextLine()) {
        auto e = ParseJournalEntry(*line);
        // Reading stops at the first bad entry: later lines are not taken even if their checksums
        // pass.
        if (!e) {
            c.torn = true;
            return c;
        }
        c.entries.push_back(std::move(*e));
    }
    // Bytes after the last line end mark a line cut mid-write; a whole journal ends exactly on a
    // line end.
    c.torn = !rest.empty();
    return c;
}

// ---------------------------------------------------------------------------

// The worker that brings written lines to disk: one fdatasync covers every
// line written before it started.
struct AnswerJournal::Syncer {
    explicit Syncer(int fd) : fd(fd), thread([this] { run(); }) {}
    // run() only returns once syncedSeq has caught up with writtenSeq, so the join waits for every
    // written line to be synced.
    ~Syncer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void written() {
        {
            std::lock_guard lock(mutex);
            ++writtenSeq;
        }
        wake.notify_all();
    }
    // failed is never reset, so after one failed fdatasync every later call returns false.
    bool waitDurable() {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return syncedSeq == writtenSeq; });
        return !failed;
    }
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || syncedSeq != writtenSeq; });
            if (syncedSeq == writtenSeq && stop) return;
            // The target is fixed before unlocking: if writtenSeq is 3 here and becomes 4 during
            // the sync, syncedSeq becomes 3 and the loop syncs again.
            const uint64_t target = writtenSeq;
            lock.unlock();
            const bool ok = ::fdatasync(fd) == 0;
            lock.lock();
            if (!ok) failed = true;
            syncedSeq = target;
            done.notify_all();
        }
    }

    int fd;
    std::mutex mutex;
    std::condition_variable wake, done;
    // writtenSeq counts lines handed over, syncedSeq the count covered by the last finished sync;
    // both are read and written only under mutex.
    uint64_t writtenSeq = 0, syncedSeq = 0;
    bool failed = false, stop = false;
    std::thread thread;  // last: starts once the rest is set up
};

AnswerJournal::AnswerJournal(fs::path journalFile, fs::path recordFile, std::string code)
    : journal_(std::move(journalFile)), record_(std::move(recordFile)), code_(std::move(code)) {}

AnswerJournal::AnswerJournal() = default;
AnswerJournal::~AnswerJournal() { close(); }

// Clearing the other's path makes it inactive, and with its descriptor and worker taken its
// destructor closes nothing.
AnswerJournal::AnswerJournal(AnswerJournal&& o) noexcept
    : journal_(std::move(o.journal_)), record_(std::move(o.record_)), code_(std::move(o.code_)),
      fd_(std::exchange(o.fd_, -1)), entries_(std::exchange(o.entries_, 0)), syncer_(std::move(o.syncer_)) {
    o.journal_.clear();
}

AnswerJournal& AnswerJournal::operator=(AnswerJournal&& o) noexcept {
    if (this != &o) {
        close();
        journal_ = std::move(o.journal_);
        record_ = std::move(o.record_);
        code_ = std::move(o.code_);
        fd_ = std::exchange(o.fd_, -1);
        entries_ = std::exchange(o.entries_, 0);
        syncer_ = std::move(o.syncer_);
        o.journal_.clear();
    }
    return *this;
}

void AnswerJournal::close() {
    // The worker finishes its sync before the descriptor goes.
    syncer_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AnswerJournal::append(const JournalEntry& entry, int wordCount) {
    // A default-constructed or moved-from journal writes nothing.
    if (!active()) return false;
    std::string bytes;
    if (fd_ < 0) {
        // A new journal starts on the record file as it stands now; anything
        // left under the name (an earlier journal already in the records)
        // is replaced.
        const auto base = IdentityOf(record_);
        if (!base) return false;
        // O_TRUNC drops a journal left under the name; O_APPEND puts every write at the end.
        fd_ = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) return false;
        syncFolder(journal_.parent_path());
        syncer_ = std::make_unique<Syncer>(fd_);
        // The header goes out in the same write as the first entry; wordCount is used only here.
        bytes = FormatJournalHeader(JournalHeader{code_, wordCount, base->size, base->hash}) + "\r\n";
    }
    bytes += FormatJournalEntry(entry) + "\r\n";
    // One write per line: a crash cuts at most this line, which the checksum
    // then leaves out.
    if (!writeAll(fd_, bytes)) return false;
    syncer_->written();
    // entries_ counts only lines whose write succeeded.
    ++entries_;
    return true;
}

// Before the first append there is no worker and nothing to wait for.
bool AnswerJournal::waitDurable() { return syncer_ ? syncer_->waitDurable() : true; }

void AnswerJournal::clear() {
    if (!active()) return;
    // After closing, fd_ is -1, so the next append recreates the file with a header for the record
    // file as the save left it.
    close();
    entries_ = 0;
    std::error_code ec;
    // A failed removal is not reported; the next append truncates the file anyway.
    fs::remove(journal_, ec);
}

// ---------------------------------------------------------------------------

JournalReplay ReplayJournal(const StorePaths& paths, std::string_view code, WordTable& table, Dialogs* dialogs,
                            const DateTime& now) {
    JournalReplay r;
    const fs::path file = JournalFilePath(paths, code);
    std::error_code ec;
    if (!fs::exists(file, ec)) return r;
    const auto contents = ReadJournal(file);
    if (!contents || contents->entries.empty()) {
        // Cut before its first entry: nothing was journaled.
        fs::remove(file, ec);
        return r;
    }
    const auto base = IdentityOf(RecordFilePath(paths, code));
    const JournalHeader& h = contents->header;
    // A record file that is missing or cannot be read also counts as stale.
    if (!base || base->size != h.baseSize || base->hash != h.baseHash) {
        // The record file was written after the journal began (the save that
        // clears it was cut short before the removal, or the data came from
        // elsewhere): its answers are not to be laid over newer records.
        r.outcome = JournalReplay::Outcome::Stale;
        r.setAside = putAside(file, "stale");
        return r;
    }
    // A stamp of the form yyyymmdd-hhmmss; month 3 and second 9 appear as 03 and 09.
    const std::string stamp = std::to_string(now.date.year) + twoDigits(now.date.month) + twoDigits(now.date.day) +
                              "-" + twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
    const auto mismatch = [&] {
        r.outcome = JournalReplay::Outcome::Mismatch;
        r.setAside = putAside(file, "unmatched-" + stamp);
        if (dialogs) dialogs->error(std::string(kJournalMismatchMessage) + "\n" + r.setAside.filename().string());
        return r;
    };
    // Entries are bounded by the same count before table[e.word] is touched.
    const int total = std::min(table.TangoTotal, kWordTableCapacity);
    if (h.code != code || h.wordCount != total) return mismatch();
    // Every entry is checked before any is applied: a journal is laid over
    // the records whole or not at all.
    for (const JournalEntry& e : contents->entries) {
        if (e.word < 1 || e.word > total) return mismatch();
        // The record's text up to its first tab must equal the loaded word at that number, so an
        // entry never lands on a different word.
        const std::string_view headword = std::string_view(e.record).substr(0, e.record.find('\t'));
        if (headword != table[e.word].Word) return mismatch();
        // Parsing into a scratch TTango checks the record without changing the table.
        TTango t;
        try {
            ParseRecordLine(e.record, t, file.filename(), 0);
            ParseHistory(t, file.filename(), 0);
        } catch (const DataFileError&) {
            return mismatch();
        }
    }
    // Checked above, so this parses again without an error.
    for (const JournalEntry& e : contents->entries) {
        TTango& target = table[e.word];
        ParseRecordLine(e.record, target, file.filename(), 0);
        ParseHistory(target, file.filename(), 0);
        // Entries apply in order, so for a word changed more than once the last entry's record and
        // choice count remain.
        r.writtenAt[e.word] = e.choices;
    }
    r.outcome = JournalReplay::Outcome::Applied;
    r.applied = static_cast<int>(contents->entries.size());
    r.torn = contents->torn;
    r.last = contents->entries.back();
    return r;
}

}  // namespace veltara
