#include "core/content/gloss_filters.h"

#include <string>

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool isHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }
bool isKatakanaLetter(char32_t c) { return c >= U'ァ' && c <= U'ヶ'; }

// Katakana as hiragana, the polite prefix before a kanji dropped, and 々 as
// the kanji it repeats.
std::u32string normalized(std::string_view text) {
    std::u32string s = DecodeUtf8(text);
    if (s.size() >= 2 && (s[0] == U'お' || s[0] == U'ご') && IsKanji(s[1])) s.erase(0, 1);
    for (size_t i = 0; i < s.size(); ++i) {
        if (isKatakanaLetter(s[i])) s[i] = s[i] - (U'ァ' - U'ぁ');
        else if (s[i] == U'々' && i > 0) s[i] = s[i - 1];
    }
    return s;
}

// What kind of word the ending shows: a verb (〜る, 〜う, 〜する), an
// adjective (〜い, 〜な, 〜の, 〜た), an adverb (〜に, 〜で, 〜と) or a noun.
char kind(const std::u32string& s) {
    if (s.empty()) return 'n';
    const std::u32string verbEnds = U"うくぐすつぬぶむる";
    const std::u32string adjectiveEnds = U"いなのた";
    const std::u32string adverbEnds = U"にでと";
    const char32_t last = s.back();
    if (verbEnds.find(last) != std::u32string::npos) return 'v';
    if (adjectiveEnds.find(last) != std::u32string::npos) return 'a';
    if (adverbEnds.find(last) != std::u32string::npos) return 'd';
    return 'n';
}

// Whether the letters of shorter appear in longer in order; the letters left
// over go to extra.
bool subsequence(const std::u32string& shorter, const std::u32string& longer, std::u32string& extra) {
    size_t i = 0;
    extra.clear();
    for (char32_t c : longer) {
        if (i < shorter.size() && shorter[i] == c) ++i;
        else extra += c;
    }
    return i == shorter.size();
}

}  // namespace

bool IsSpellingVariant(std::string_view a, std::string_view b) {
    const std::u32string x = normalized(a), y = normalized(b);
    if (x.empty() || y.empty()) return false;
    if (x == y) return true;
    std::u32string kanjiX, kanjiY, kanaX, kanaY;
    for (char32_t c : x) {
        if (IsKanji(c)) kanjiX += c;
        else if (isHiragana(c)) kanaX += c;
        else return false;  // marks, Latin letters, digits: not a plain spelling
    }
    for (char32_t c : y) {
        if (IsKanji(c)) kanjiY += c;
        else if (isHiragana(c)) kanaY += c;
        else return false;
    }
    // One shared kanji says too little: 入る and 入れる are two verbs.
    if (kanjiX != kanjiY || kanjiX.size() < 2) return false;
    if (kind(x) != kind(y)) return false;
    // A verb's last two letters decide the verb: 着る and 着せる, 入る and
    // 入れる are two verbs however much else they share.
    if (kind(x) == 'v' && (x.size() < 2 || y.size() < 2 || x.substr(x.size() - 2) != y.substr(y.size() - 2)))
        return false;
    const bool xShorter = kanaX.size() <= kanaY.size();
    std::u32string extra;
    if (!subsequence(xShorter ? kanaX : kanaY, xShorter ? kanaY : kanaX, extra)) return false;
    // Okurigana only: a particle makes a phrase of its own (月の光).
    // A longer ending makes another word (歓迎, 歓迎すべき).
    if (extra.size() > 2) return false;
    const std::u32string particles = U"のがをにではへともや";
    for (char32_t c : extra)
        if (particles.find(c) != std::u32string::npos) return false;
    return true;
}

bool PreferSpelling(std::string_view a, int commonA, std::string_view b, int commonB) {
    auto hiragana = [](std::string_view text) {
        int n = 0;
        for (char32_t c : DecodeUtf8(text)) n += isHiragana(c) ? 1 : 0;
        return n;
    };
    auto hasKanji = [](std::string_view text) {
        for (char32_t c : DecodeUtf8(text))
            if (IsKanji(c)) return true;
        return false;
    };
    // Kana words (ごみ, ゴミ) differ in script, not in okurigana.
    if (!hasKanji(a) && !hasKanji(b)) return commonB > commonA;
    const int ka = hiragana(a), kb = hiragana(b);
    if (kb > ka) return commonB >= commonA;
    if (kb < ka) return commonB > 2 * commonA + 1;
    return commonB > commonA;
}

}  // namespace veltara::content
