#pragma once
// The word table: the words of the current learning file with their learning
// records.
//
// The table has a fixed capacity of 30000 numbered entries (1-based), allocated
// once and reused for every learning file: Clear() empties the entries in place
// without reallocating them. Entries 1..TangoTotal are learning words (they
// have records); TangoTotal+1..DBTangoTotal are reference-only entries that the
// related-word display shows but that are never asked or saved.
//
// A record carries two answer histories (stage 1 by question counts, stage 2
// by dates). On disk each is a text ("16[1]40[2]") plus its length; in memory
// the entries of the current stage are also held parsed. Those parsed entries
// live in small growable arrays (HistoryArray) rather than fixed 99-element
// arrays, so a word with three entries costs three entries: this keeps a full
// table of realistic records well under 40 MB.
#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltara {

inline constexpr int kWordTableCapacity = 30000;
// Histories hold up to 99 entries on disk; in memory one more fits, because the
// scheduling rules count an answer before they record it.
inline constexpr int kHistoryCapacity = 100;

// Entries addressed 1..size(), growing on write up to kHistoryCapacity.
// Reading an entry that was never written gives the value type's default, as
// the fixed arrays of old did for their untouched tail.
template <typename T>
class HistoryArray {
public:
    // Entry k (1-based) for writing; grows the array to k entries. Throws
    // std::out_of_range outside 1..kHistoryCapacity.
    T& operator[](int k);
    // Entry k for reading; a default value beyond the written entries.
    const T& get(int k) const;
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    // Drops the entries after the first n.
    void truncate(int n) {
        if (n >= 0 && n < size()) items_.resize(static_cast<size_t>(n));
    }
    void shrink_to_fit() { items_.shrink_to_fit(); }
    size_t heapBytes() const { return items_.capacity() * sizeof(T); }
    friend bool operator==(const HistoryArray&, const HistoryArray&) = default;

private:
    std::vector<T> items_;
};

// One word of the current learning file with its learning record.
struct TTango {
    int32_t Number = 0;  // own number; 0 for reference-only entries
    std::string Word;    // headword with markup (see DisplayWord)
    std::string Pronunciation;
    std::string Extra1;  // TT and DT only; kept, not used
    std::string LinkKey3;  // IT only
    std::string LinkKey1, LinkKey2;  // variant forms for the related-word display
    std::string LinkKey4;  // IT only
    std::array<std::string, 6> Meanings;  // Meanings[0] is meaning 1
    std::string LinkKey5, LinkKey6;  // IT only
    std::string Extra2;  // IT only; kept, not used
    std::string MeaningText;  // meanings 1..6 joined with "、" up to the first empty one

    // Learning record.
    int32_t Stage = 0;
    std::string CountHistory;
    int32_t CountHistoryLength = 0;
    HistoryArray<int32_t> CountMarks;   // entry k = CountMarks[k], 1-based
    HistoryArray<int32_t> CountLevels;
    std::string DateHistory;
    int32_t DateHistoryLength = 0;
    HistoryArray<std::string> DateMarks;
    HistoryArray<int32_t> DateLevels;
    int32_t AskedCount = 0;
    int32_t WrongCount = 0;
    int32_t ResetCount = 0;
    int32_t Level = 0;
    int32_t NextCount = 0;
    std::string NextDate;
    int32_t StarX = 0;
    int32_t StarY = 0;
    bool Lapsed = false;

    // Empties every field, keeping the strings' storage for the next file.
    void clear();
};

// Meanings 1..6 joined with "、", stopping before the first empty one.
std::string JoinMeanings(const std::array<std::string, 6>& meanings);
inline void SetMeaningText(TTango& t) { t.MeaningText = JoinMeanings(t.Meanings); }

// The fixed table of 30000 entries, numbered from 1.
class WordTable {
public:
    WordTable();
    // Entry n, 1 <= n <= kWordTableCapacity; throws std::out_of_range otherwise.
    TTango& operator[](int n);
    const TTango& operator[](int n) const;
    static bool InRange(int n) { return n >= 1 && n <= kWordTableCapacity; }
    static constexpr int Capacity() { return kWordTableCapacity; }

    // Empties every entry in place and sets both totals to 0.
    void Clear();

    int TangoTotal = 0;    // learning words 1..TangoTotal
    int DBTangoTotal = 0;  // all entries, including the reference-only ones

    // Entries that exist in memory (the highest number written so far); the
    // rest read as empty entries.
    int Allocated() const { return static_cast<int>(entries_.size()) - 1; }

private:
    // Grown on first write up to the number asked for: a learning file of
    // 3000 words does not pay for 30000 entries (about 27 MB). A deque keeps
    // every reference handed out valid while it grows. Index 0 is unused so
    // numbers index directly.
    std::deque<TTango> entries_;
};

// The index of headwords by first character used while reading a user word
// file: it finds repeated headwords and, when the file changed since the last
// run, lets the record reader find a word by its headword. 27 buckets: "a".."z"
// (lower case only) and one for every other first character; each bucket holds
// up to 9999 headwords in insertion order.
class FirstLetterIndex {
public:
    static constexpr int kBucketCapacity = 9999;
    // Word number of headword, or 0 when it is not indexed.
    int Find(std::string_view headword) const;
    // false (and nothing added) when the headword's bucket is full.
    bool Add(std::string_view headword, int number);
    void Clear();
    static int BucketOf(std::string_view headword);

private:
    std::array<std::vector<std::pair<std::string, int>>, 27> buckets_;
};

template <typename T>
T& HistoryArray<T>::operator[](int k) {
    if (k < 1 || k > kHistoryCapacity) throw std::out_of_range("history entry out of range");
    if (k > size()) items_.resize(static_cast<size_t>(k));
    return items_[static_cast<size_t>(k - 1)];
}

template <typename T>
const T& HistoryArray<T>::get(int k) const {
    static const T kEmpty{};
    if (k < 1 || k > size()) return kEmpty;
    return items_[static_cast<size_t>(k - 1)];
}

}  // namespace veltara
