#pragma once
// Filters over a word's list of Japanese meanings, applied after the meanings
// are ranked: rules that look at the meanings side by side rather than one
// at a time.
#include <string_view>
#include <utility>
#include <vector>

namespace veltara::content {

// Whether b is only another way of writing a: more or fewer okurigana (買い取り
// and 買取, 締め切り and 締切り), the polite prefix (襁褓 and お襁褓), hiragana
// for katakana (ごみ and ゴミ) or 々 for a repeated kanji (蝶々 and 蝶蝶). Two
// words that share their kanji but differ in a particle (月光, 月の光), in
// their kind (割引 the noun, 割り引く the verb) or in a single kanji only
// (入る, 入れる) are different words.
bool IsSpellingVariant(std::string_view a, std::string_view b);

// Which of two spelling variants to show, given how many headwords of the
// dictionary give each: the one with the fuller okurigana or the polite
// prefix (食べ物, 受け継ぐ, お茶) unless the other is clearly commoner; a
// fuller spelling that is rarer is a slip (爆ぜ弾 beside 爆弾); between two
// kana spellings the commoner. True for b.
bool PreferSpelling(std::string_view a, int commonA, std::string_view b, int commonB);

// Keeps one meaning of each group of spelling variants, at the place of the
// first: text(m) gives a meaning's Japanese, preferred(a, b) whether the
// later spelling b is the one to show (the commoner one: 食べ物 over 食物,
// お腹 over 腹).
template <class Meaning, class Text, class Preferred>
void DropSpellingVariants(std::vector<Meaning>& meanings, Text text, Preferred preferred) {
    std::vector<Meaning> kept;
    for (auto& m : meanings) {
        Meaning* same = nullptr;
        for (auto& k : kept)
            if (!same && IsSpellingVariant(text(k), text(m))) same = &k;
        if (!same) kept.push_back(std::move(m));
        else if (preferred(*same, m)) *same = std::move(m);
    }
    meanings = std::move(kept);
}

}  // namespace veltara::content
