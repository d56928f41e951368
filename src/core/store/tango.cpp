/*
 * Implements clearing of word records between learning files, the joining of meanings, on-demand
 * growth of the word table and the first-letter headword index. WordTable grows its deque only
 * through the writable accessor. The const accessor returns a shared empty entry for numbers not
 * yet allocated, so reading never grows the table.
 */
#include "core/store/tango.h"

namespace veltara {

void TTango::clear() {
    Number = 0;
    for (std::string* s : {&Word, &Pronunciation, &Extra1, &LinkKey3, &LinkKey1, &LinkKey2, &LinkKey4, &LinkKey5,
                           &LinkKey6, &Extra2, &MeaningText, &CountHistory, &DateHistory, &NextDate})
        s->clear();
    for (auto& m : Meanings) m.clear();
    Stage = 0;
    CountHistoryLength = 0;
    CountMarks.clear();
    CountLevels.clear();
    DateHistoryLength = 0;
    DateMarks.clear();
    DateLevels.clear();
    AskedCount = WrongCount = ResetCount = Level = NextCount = 0;
    StarX = StarY = 0;
    Lapsed = false;
}

std::string JoinMeanings(const std::array<std::string, 6>& meanings) {
    std::string text;
    for (size_t i = 0; i < meanings.size(); ++i) {
        // Meanings after the first empty one are ignored even when filled; e.g. {"犬", "", "猫",
        // ...} gives "犬".
        if (meanings[i].empty()) break;
        if (i > 0) text += "、";
        text += meanings[i];
    }
    return text;
}

WordTable::WordTable() : entries_(1) {}

TTango& WordTable::operator[](int n) {
    if (!InRange(n)) throw std::out_of_range("word number " + std::to_string(n) + " is outside the word table");
    // Writing to entry n grows the deque to n+1 entries, so every lower number is allocated too
    // and Allocated() becomes at least n.
    if (static_cast<size_t>(n) >= entries_.size()) entries_.resize(static_cast<size_t>(n) + 1);
    return entries_[static_cast<size_t>(n)];
}

const TTango& WordTable::operator[](int n) const {
    if (!InRange(n)) throw std::out_of_range("word number " + std::to_string(n) + " is outside the word table");
    // An in-range number beyond the allocated entries reads as this shared empty entry instead of
    // growing the table.
    static const TTango kEmpty;
    return static_cast<size_t>(n) < entries_.size() ? entries_[static_cast<size_t>(n)] : kEmpty;
}

void WordTable::Clear() {
    for (TTango& t : entries_) t.clear();
    TangoTotal = 0;
    DBTangoTotal = 0;
}

int FirstLetterIndex::BucketOf(std::string_view headword) {
    // Only lower-case ASCII letters get their own bucket; "Apple", "élan" and "" all land in
    // bucket 26.
    if (!headword.empty() && headword[0] >= 'a' && headword[0] <= 'z') return headword[0] - 'a';
    return 26;
}

int FirstLetterIndex::Find(std::string_view headword) const {
    for (const auto& [word, number] : buckets_[static_cast<size_t>(BucketOf(headword))])
        if (word == headword) return number;
    // 0 can mean "not found" because word numbers start at 1.
    return 0;
}

bool FirstLetterIndex::Add(std::string_view headword, int number) {
    auto& bucket = buckets_[static_cast<size_t>(BucketOf(headword))];
    if (static_cast<int>(bucket.size()) >= kBucketCapacity) return false;
    bucket.emplace_back(std::string(headword), number);
    return true;
}

void FirstLetterIndex::Clear() {
    for (auto& b : buckets_) b.clear();
}

}  // namespace veltara
