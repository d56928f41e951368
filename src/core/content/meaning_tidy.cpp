// The last pass over an English word's meanings: register, spelling and
// rarity (see tidyMeanings in english_lexicon.h).
#include <algorithm>
#include <string>
#include <vector>

#include "core/content/edict_dictionary.h"
#include "core/content/english_lexicon.h"
#include "core/util/utf8_text.h"

namespace veltara::content::lexicon {
namespace {

// Hiragana turned into katakana (ねずみ -> ネズミ); other characters stay.
std::string katakanaOf(const std::string& text) {
    std::u32string u = DecodeUtf8(text);
    for (char32_t& c : u)
        if (c >= U'ぁ' && c <= U'ゖ') c += U'ァ' - U'ぁ';
    return EncodeUtf8(u);
}

}  // namespace

void tidyMeanings(const EdictDictionary& edict, const std::string& w, std::vector<RankedMeaning>& meanings) {
    // Honorific and humble verbs only where nothing plainer is given.
    const auto deferential = [&](const RankedMeaning& m) {
        return edict.Deferential(m.text, w) || edict.Deferential(stripForm(m.text), w);
    };
    if (std::any_of(meanings.begin(), meanings.end(), [&](const auto& m) { return !deferential(m); }))
        std::erase_if(meanings, deferential);
    // The spelling a Japanese reader expects: 曾て -> かつて, 頁 -> ページ.
    for (auto& m : meanings) {
        const std::string stem = stripForm(m.text);
        if (const std::string kana = edict.UsualKana(stem, w); !kana.empty())
            m.text = kana + m.text.substr(stem.size());
    }
    // One spelling of each word: 見つける, not 見付ける as well; the
    // spelling EDICT marks common wins, else the one ranked first.
    std::vector<RankedMeaning> distinct;
    for (auto& m : meanings) {
        auto same = std::find_if(distinct.begin(), distinct.end(), [&](const RankedMeaning& d) {
            return d.text == m.text || edict.SameWord(stripForm(d.text), stripForm(m.text)) ||
                   katakanaOf(d.text) == katakanaOf(m.text);
        });
        if (same == distinct.end()) {
            distinct.push_back(std::move(m));
        } else if (isKatakana(m.text) && !isKatakana(same->text) && katakanaOf(same->text) == m.text) {
            same->text = m.text;  // ねずみ and ネズミ: animals are written in katakana
        } else if (!edict.IsCommon(stripForm(same->text)) && edict.IsCommon(stripForm(m.text))) {
            same->text = m.text;
        }
    }
    meanings = std::move(distinct);
    // A rare word after the first meaning is a specialist's or a curiosity
    // (sweep: 掃引, "sweeping, scanning"): EDICT knows it, but not as this
    // word and on no line marked common, and few English words of the data
    // give it.
    constexpr int kRareGloss = 3;
    for (size_t i = 1; i < meanings.size();) {
        const std::string stem = stripForm(meanings[i].text);
        const bool known = edict.WordClasses(stem).known || edict.WordClasses(meanings[i].text).known;
        const bool rare = !edict.IsCommon(stem) && !edict.IsCommon(meanings[i].text) && meanings[i].common < kRareGloss;
        // A katakana word EDICT does not know at all is a curiosity too
        // (turkey: カラクン, from the Dutch).
        if (rare && ((known && meanings[i].support == EdictSupport::Contradicted) ||
                     (!known && isKatakana(meanings[i].text))))
            meanings.erase(meanings.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

}  // namespace veltara::content::lexicon
