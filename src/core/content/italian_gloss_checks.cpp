#include "core/content/italian_gloss_checks.h"

#include <algorithm>
#include <string_view>

namespace veltara::content::lexicon {
namespace {

bool endsInFormOrKana(std::string_view japanese) {
    for (std::string_view e : {"な", "の", "い", "た", "に", "く"})
        if (endsWith(japanese, e)) return true;
    return false;
}

}  // namespace

std::vector<RankedMeaning> ItalianGlossChecks::Fit(const std::string& word, const std::vector<std::string>& translations,
                                                   std::vector<RankedMeaning> meanings) const {
    if (!edict_) return meanings;
    const bool adjectiveOnly = lemmas_ && lemmas_->IsAdjective(word) && !lemmas_->IsNoun(word) && !lemmas_->IsVerb(word);
    // A noun as well, translated by English nouns only: an adjective label
    // on its noun meaning is the Italian-Japanese data's mistake.
    bool nounTranslated = false, adjectiveTranslated = false;
    if (english_)
        for (const auto& t : translations) {
            const auto entries = english_->content(t);
            nounTranslated = nounTranslated || hasPos(entries, "n");
            adjectiveTranslated = adjectiveTranslated || hasPos(entries, "adj");
        }
    const bool noun = !adjectiveOnly && (!lemmas_ || lemmas_->IsNoun(word)) && nounTranslated && !adjectiveTranslated;
    std::vector<RankedMeaning> out;
    for (RankedMeaning m : meanings) {
        // 檸檬 -> レモン: the kana EDICT usually writes the word in, read as
        // the translation (or, without one, as its common reading) says.
        if (auto kana = edict_->UsualKana(m.text, translations.empty() ? std::string_view{} : translations.front());
            !kana.empty())
            m.text = kana;
        const EdictWordClasses c = edict_->WordClasses(m.text);
        const bool adjectivalNoun = c.known && !c.adjI && !c.verb && (c.adjNa || c.adjNo);
        const bool plainNoun = c.known && c.noun && !c.adjI && !c.adjNa && !c.adjNo && !c.verb;
        if (m.pos == "n" && adjectiveOnly && (c.adjI || adjectivalNoun || plainNoun)) m.pos = "adj";
        if (m.pos == "adj" && !endsInFormOrKana(m.text)) {
            if ((plainNoun || (adjectivalNoun && !c.adjNa)) && noun) {
                m.pos = "n";
            } else if (adjectivalNoun) {
                // 白 beside 白い, 珍 beside 珍しい: the adjective says it.
                if (std::any_of(meanings.begin(), meanings.end(), [&](const RankedMeaning& o) {
                        return o.text.size() > m.text.size() && o.text.compare(0, m.text.size(), m.text) == 0 &&
                               endsWith(o.text, "い") && edict_->WordClasses(o.text).adjI;
                    }))
                    continue;
                // 本当の, 既婚の; 傲慢な, 自動的な: the form the
                // dictionaries use more, else what EDICT allows (の on a tie,
                // which every adjectival noun EDICT marks so takes).
                auto usedForm = [&](const char* ending) {
                    if (!english_) return 0;
                    auto it = english_->commonness().find(m.text + ending);
                    return it == english_->commonness().end() ? 0 : it->second;
                };
                const int na = c.adjNa ? usedForm("な") : -1, no = c.adjNo ? usedForm("の") : -1;
                const bool takesNa = endsWith(m.text, "的") ? c.adjNa : na > no || (na == no && !c.adjNo);
                m.text += takesNa ? "な" : "の";
            } else if (plainNoun) {
                m.text += "の";  // culturale: 文化の
            }
        } else if (m.pos == "adv" && endsWith(word, "mente")) {
            if (adjectivalNoun && !endsInFormOrKana(m.text)) m.text += "に";
            else if (c.adjI && endsWith(m.text, "い")) m.text = m.text.substr(0, m.text.size() - 3) + "く";
        }
        if (std::none_of(out.begin(), out.end(), [&](const RankedMeaning& o) { return o.text == m.text; }))
            out.push_back(std::move(m));
    }
    return out;
}

}  // namespace veltara::content::lexicon
