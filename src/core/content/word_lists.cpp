#include "core/content/word_lists.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/content/dictionary_article.h"
#include "core/content/english_lexicon.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/pronunciation_notation.h"
#include "core/content/word_derivations.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

using namespace lexicon;

// Headwords of the English-Japanese data that give a Japanese word before
// it counts as an everyday word.
constexpr int kEverydayGloss = 6;

// Meanings a learning entry shows: fewer, surer meanings teach better.
constexpr size_t kWordMeanings = 3;

// A learning entry with the rank that places it in the lists.
struct Placed {
    LearningEntry entry;
    size_t rank = 0;
    bool core = false;
};

// The learning entries of one word: one entry, or two numbered homographs
// ("watch1" the noun, "watch2" the verb) when its two main parts of speech
// have unrelated meanings. The part of speech EDICT confirms as an everyday
// word leads; the other takes a rank of its own, further down as EDICT
// confirms it less ("go" the board game, 囲碁, is no top-five word), and is
// placed the further down the less EDICT confirms it as everyday.
std::vector<Placed> wordEntries(const EnglishLexicon& en, const std::string& w, size_t rank) {
    const auto entries = en.content(w);
    std::vector<Placed> out;
    if (entries.size() >= 2) {
        std::vector<const LexEntry*> a{entries[0]}, b{entries[1]};
        auto ma = en.wordMeanings(a, w, kWordMeanings, false);
        auto mb = en.wordMeanings(b, w, kWordMeanings, false);
        // A second part of speech that has only meanings EDICT contradicts
        // and slangy katakana ("stupid" as an adverb: シブい, ダサい) is no
        // word of its own.
        bool confirmedSecond = !en.edict();
        for (const auto& m : mb) {
            bool katakana = false;
            for (char32_t ch : DecodeUtf8(m.text)) katakana = katakana || (ch >= 0x30A0 && ch <= 0x30FF);
            confirmedSecond = confirmedSecond || (m.support != EdictSupport::Contradicted && !katakana);
        }
        if (ma.size() >= 2 && mb.size() >= 2 && !meaningsRelated(allGlosses(a), allGlosses(b)) && confirmedSecond) {
            // How often the films use the word as a verb: its -ing and -ed
            // forms ("going", "meaning", "watched"); a verb that shows in
            // them is the word's main use, and its rank is that of its forms.
            std::optional<size_t> verbRank;
            for (const char* ending : {"ing", "ed"})
                for (const std::string& stem : {w, w.substr(0, w.size() - 1), w + w.back()}) {
                    if (stem.empty()) continue;
                    if (auto r = en.ranks().rank(stem + ending); r && (!verbRank || *r < *verbRank)) verbRank = *r;
                }
            auto isVerb = [](const std::vector<const LexEntry*>& e) { return e.front()->pos == "v"; };
            auto everyday = [](const std::vector<RankedMeaning>& m) {
                return m.empty() ? -1 : supportClass(m.front().support) * 2 + (m.front().support == EdictSupport::Primary);
            };
            const bool verbInUse = verbRank && *verbRank < rank * 8 + 2000;
            bool swap = false;
            if (isVerb(b) && verbInUse) swap = true;
            else if (!isVerb(a) && !isVerb(b) && en.edict() && everyday(mb) > everyday(ma)) swap = true;
            else if (isVerb(a) && !verbInUse && en.edict() && everyday(mb) > everyday(ma)) swap = true;
            if (swap) {
                std::swap(a, b);
                std::swap(ma, mb);
            }
            // The rank of the second homograph: a verb's from its forms;
            // otherwise further down as EDICT confirms it less.
            size_t secondRank = rank + 1;
            if (isVerb(b) && verbRank) {
                secondRank = std::max(rank + 1, *verbRank);
            } else if (en.edict()) {
                // An everyday Japanese word (many English headwords give it:
                // 色 for "color") marks an everyday sense; a rare one (囲碁
                // for "go") a specialist's.
                const RankedMeaning& m = mb.front();
                const bool native = !isKatakana(m.text);
                if (m.support == EdictSupport::Primary && native && m.common >= kEverydayGloss) {
                    secondRank = rank + 1;
                } else {
                    size_t factor = 30;
                    if (m.support == EdictSupport::Primary && native) factor = 3;
                    else if (supportClass(m.support) == 2 && native) factor = 10;
                    secondRank = rank * factor + 1000;
                }
            }
            for (int k = 0; k < 2; ++k) {
                Placed p;
                p.entry.word = w + std::to_string(k + 1);
                p.entry.pronunciation = en.notation(k == 0 ? a : b, w);
                setMeanings(p.entry, en.wordMeanings(k == 0 ? a : b, w, kWordMeanings));
                p.rank = k == 0 ? rank : secondRank;
                out.push_back(std::move(p));
            }
            return out;
        }
    }
    Placed p;
    p.entry.word = w;
    p.entry.pronunciation = en.notation(entries, w);
    setMeanings(p.entry, en.wordMeanings(entries, w, kWordMeanings));
    p.rank = rank;
    out.push_back(std::move(p));
    return out;
}

// Every entry of an everyday core word, numbers, greetings and the months
// (proper nouns in the data) included.
std::vector<const LexEntry*> coreEntries(const EnglishLexicon& en, const std::string& w) {
    std::vector<const LexEntry*> out;
    auto it = en.lex().find(w);
    if (it == en.lex().end()) return out;
    for (const auto& e : it->second)
        if (!isFunctionPos(e.pos) && e.pos != "phraseologicalUnit" && !e.senses.empty())
            out.push_back(&e);
    std::stable_sort(out.begin(), out.end(), [](const LexEntry* a, const LexEntry* b) {
        return isContentPos(a->pos) && !isContentPos(b->pos);
    });
    return out;
}

std::string overrideLetter(const std::string& pos) {
    if (pos.empty()) return "x";
    return posLetter(pos);
}

std::string plainWord(const std::string& w) {
    if (!w.empty() && w.back() >= '1' && w.back() <= '3') return w.substr(0, w.size() - 1);
    return w;
}

std::set<std::string> plainMeanings(const LearningEntry& e) {
    std::set<std::string> out;
    for (const auto& m : e.meanings)
        if (m.size() > 1) out.insert(m.substr(1));  // less the part-of-speech letter
    return out;
}

// The entry of the file a link names: the base itself, or the one of its
// homographs ("close1" the adjective, "close2" the verb) whose meanings
// share a sense with the derived word's, else whose part of speech the
// affix attaches to ("-ly" to an adjective).
std::string linkTarget(const std::vector<LearningEntry>& file, const std::string& base, const AffixCandidate& how,
                       const LearningEntry& derived) {
    const LearningEntry* best = nullptr;
    int bestScore = -1;
    for (const auto& e : file) {
        if (e.word == base) return base;
        if (e.word.size() != base.size() + 1 || plainWord(e.word) != base || e.word == base) continue;
        int score = 0;
        const bool shared = MeaningsShareSense(plainMeanings(e), plainMeanings(derived)) != SenseShare::None;
        if (shared) score += 2;
        if (!e.meanings.empty() && !e.meanings.front().empty()) {
            const char letter = e.meanings.front().front();
            for (const auto& pos : how.basePos)
                if (posLetter(pos) == std::string(1, letter)) score += 1;
            // Adverbs and qualities come of adjectives (closely: close the
            // adjective, not the verb), doers of verbs (ruler: rule the verb,
            // not the noun): a homograph of the other kind is no base.
            static const std::set<std::string, std::less<>> ofAdjectives{"ly", "ness", "ity", "ty"};
            static const std::set<std::string, std::less<>> ofVerbs{"er", "or", "ing", "ed"};
            char wanted = 0;
            if (!how.prefix && ofAdjectives.count(how.affix)) wanted = 'a';
            if (!how.prefix && ofVerbs.count(how.affix)) wanted = 'v';
            if (wanted && letter != wanted && !shared) continue;
            if (letter == wanted) score += 2;
        }
        if (score > bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    if (best) return best->word;
    // Only homographs of the other kind here: no link rather than a wrong one.
    for (const auto& e : file)
        if (plainWord(e.word) == base && e.word != base) return {};
    return base;
}

// Numbers the learning entries, links derived forms to their base, and adds
// reference-only entries so that the related-word display has content: the
// derived forms of this file's words and the bases of its derived words that
// the file does not hold itself.
void finishWordFile(const EnglishLexicon& en, std::vector<LearningEntry>& file,
                    const std::vector<std::string>& moreWords, size_t derivedLimit,
                    const std::set<std::string>& unlinked) {
    std::set<std::string> present;
    int number = 0;
    for (auto& e : file) {
        e.number = ++number;
        present.insert(plainWord(e.word));
    }
    std::set<std::string> bases;
    for (auto& e : file) {
        if (unlinked.count(e.word)) continue;
        AffixCandidate how;
        const std::string base = en.derivationBase(plainWord(e.word), &how);
        if (base.empty()) continue;
        e.linkKey1 = linkTarget(file, base, how, e);
        bases.insert(base);
    }
    std::vector<LearningEntry> refs;
    auto addRef = [&](const std::string& w, const std::string& link, const AffixCandidate& how) {
        if (refs.size() >= derivedLimit || present.count(w)) return;
        LearningEntry r;
        r.word = w;
        const auto entries = en.content(w);
        if (entries.empty() || en.british(w)) return;
        r.pronunciation = en.notation(entries, w);
        setMeanings(r, en.wordMeanings(entries, w, kWordMeanings));
        if (r.meanings.empty()) return;
        r.linkKey1 = link.empty() ? link : linkTarget(file, link, how, r);
        present.insert(w);
        refs.push_back(std::move(r));
    };
    for (const std::string& b : bases) {
        if (present.count(b)) continue;
        AffixCandidate how;
        const std::string base = unlinked.count(b) ? std::string() : en.derivationBase(b, &how);
        addRef(b, base, how);
    }
    // Rarer derived forms than this would only puzzle a learner.
    constexpr size_t kDerivedSearch = 12000;
    for (size_t k = 0; k < moreWords.size() && k < kDerivedSearch; ++k) {
        const std::string& w = moreWords[k];
        if (present.count(w) || unlinked.count(w)) continue;
        AffixCandidate how;
        const std::string base = en.derivationBase(w, &how);
        if (!base.empty() && present.count(base)) addRef(w, base, how);
    }
    file.insert(file.end(), refs.begin(), refs.end());
    // A base that could not be added (no meanings to show) links nothing.
    std::set<std::string> words;
    for (const auto& e : file) words.insert(e.word);
    for (auto& e : file)
        if (!e.linkKey1.empty() && !words.count(e.linkKey1)) e.linkKey1.clear();
}

void appendFields(std::string& out, std::vector<std::string> fields) {
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    out += Join(fields, "\t");
    out += "\r\n";
}

std::string numberField(const LearningEntry& e) { return e.number > 0 ? std::to_string(e.number) : ""; }

std::string meaningAt(const LearningEntry& e, size_t i) { return i < e.meanings.size() ? e.meanings[i] : ""; }

}  // namespace

WordLists BuildWordLists(const WordListSources& sources, const WordListSizes& sizes) {
    WordLists lists;
    if (!sources.englishJapanese) return lists;
    std::optional<GcideDerivations> gcide;
    if (sources.gcide) gcide.emplace(*sources.gcide);
    const EnglishLexicon en(*sources.englishJapanese, sources.englishFrequencies, sources.americanIpa,
                            sources.edict, gcide ? &*gcide : nullptr);

    std::map<std::string, const WordOverride*, std::less<>> overrides;  // by entry word
    std::map<std::string, const WordOverride*, std::less<>> core;       // by lower-case word
    for (const auto& o : sources.overrides) {
        if (o.action == "unlink" || o.action == "sound") continue;  // (read with the links and sounds below)
        // A core row without meanings keeps the meanings a row gives.
        if (auto it = overrides.find(o.headword);
            it == overrides.end() || !(o.action == "core" && o.meanings.empty()))
            overrides[o.headword] = &o;
        if (o.action == "core") core[AsciiLower(o.headword)] = &o;
    }
    auto dropped = [&](const std::string& word) {
        auto it = overrides.find(word);
        return it != overrides.end() && it->second->action == "drop";
    };

    std::vector<std::string> learnable;
    for (const std::string& w : en.ranks().ordered())
        if ((en.learnable(w) && !dropped(w)) || core.count(w)) learnable.push_back(w);

    // Every word's entries with the rank that places them; a second
    // homograph may move far down, so a margin more than the lists hold.
    const size_t wanted = sizes.basic + sizes.advanced;
    std::vector<Placed> placed;
    std::set<std::string> considered;
    for (size_t i = 0; i < learnable.size() && placed.size() < wanted + wanted / 4 + 8; ++i) {
        const std::string& w = learnable[i];
        considered.insert(w);
        if (auto c = core.find(w); c != core.end()) {
            const WordOverride& o = *c->second;
            const auto entries = coreEntries(en, o.headword);
            Placed p;
            p.entry.word = o.headword;
            p.entry.pronunciation = en.notation(entries, o.headword);
            if (o.meanings.empty())
                setMeanings(p.entry, en.wordMeanings(entries, o.headword, kWordMeanings));
            p.rank = i;
            p.core = true;
            placed.push_back(std::move(p));
            continue;
        }
        for (auto& p : wordEntries(en, w, i)) placed.push_back(std::move(p));
    }
    auto reviewedMeanings = [&](LearningEntry& e) {
        auto it = overrides.find(e.word);
        if (it == overrides.end() || it->second->meanings.empty()) return;
        e.meanings.clear();
        const WordOverride& o = *it->second;
        for (size_t k = 0; k < o.meanings.size(); ++k) {
            const std::string& own = k < o.meaningPartsOfSpeech.size() ? o.meaningPartsOfSpeech[k] : std::string();
            e.meanings.push_back(overrideLetter(own.empty() ? o.partOfSpeech : own) + o.meanings[k]);
        }
    };
    for (auto& p : placed) reviewedMeanings(p.entry);
    std::erase_if(placed, [&](const Placed& p) { return p.entry.meanings.empty() || dropped(p.entry.word); });
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.rank < b.rank; });
    // The basic list holds every core word and the most frequent others.
    size_t coreCount = 0;
    for (const auto& p : placed) coreCount += p.core ? 1 : 0;
    size_t others = 0;
    std::set<std::string> used;
    for (auto& p : placed) {
        const bool basic = p.core || others + coreCount < sizes.basic;
        if (!p.core && basic) ++others;
        auto& file = basic ? lists.basic : lists.advanced;
        if (!basic && lists.advanced.size() >= sizes.advanced) continue;
        used.insert(AsciiLower(plainWord(p.entry.word)));
        file.push_back(std::move(p.entry));
    }
    // A homograph whose partner did not make the lists is the word itself.
    std::set<std::string> numbered;
    for (const auto* file : {&lists.basic, &lists.advanced})
        for (const auto& e : *file) numbered.insert(e.word);
    for (auto* file : {&lists.basic, &lists.advanced})
        for (auto& e : *file) {
            if (e.word.empty() || (e.word.back() != '1' && e.word.back() != '2')) continue;
            const std::string base = plainWord(e.word);
            if (numbered.count(base + (e.word.back() == '1' ? "2" : "1"))) continue;
            e.word = base;
            reviewedMeanings(e);
        }
    std::vector<std::string> rest;
    for (const std::string& w : learnable)
        if (!used.count(w) && !core.count(w)) rest.push_back(w);
    // Reviewed words whose base by spelling is none for a learner.
    std::set<std::string> unlinked;
    for (const auto& o : sources.overrides)
        if (o.action == "unlink") unlinked.insert(o.headword);
    finishWordFile(en, lists.basic, rest, sizes.derivedPerFile, unlinked);
    finishWordFile(en, lists.advanced, rest, sizes.derivedPerFile, unlinked);
    // Reviewed transcriptions replace the chosen ones (related words too).
    std::map<std::string, std::string, std::less<>> sounds;
    for (const auto& o : sources.overrides)
        if (o.action == "sound") sounds[o.headword] = *IpaToNotation(o.meanings.front());
    for (auto* file : {&lists.basic, &lists.advanced})
        for (auto& e : *file)
            if (auto it = sounds.find(e.word); it != sounds.end()) e.pronunciation = it->second;

    // The quotation list: the learnable words in frequency order, each with
    // its base as link key.
    std::set<std::string> quoteWords;
    for (const std::string& w : learnable) {
        if (lists.quotes.size() >= std::min<size_t>(sizes.quotes, 7998)) break;
        LearningEntry q;
        q.word = w;
        setMeanings(q, en.wordMeanings(w, 4));
        reviewedMeanings(q);  // the reviewed table holds here too
        if (q.meanings.empty()) continue;
        if (!unlinked.count(w)) q.linkKey1 = en.derivationBase(w);
        quoteWords.insert(w);
        lists.quotes.push_back(std::move(q));
    }

    lists.phrases = buildPhrases(en, sizes.phrases, sources.overrides);
    if (sources.italianJapanese) lists.italian = buildItalian(sources, en, quoteWords, sizes.italian);
    return lists;
}

std::string RenderLearningFile(LearningFileKind kind, int version, const std::vector<LearningEntry>& entries) {
    std::string out = "V" + std::to_string(version) + "\r\n";
    for (const auto& e : entries) {
        switch (kind) {
            case LearningFileKind::Word:
                appendFields(out, {numberField(e), e.word, e.pronunciation, "", meaningAt(e, 0),
                                   meaningAt(e, 1), meaningAt(e, 2), meaningAt(e, 3), e.linkKey1,
                                   e.linkKey2});
                break;
            case LearningFileKind::Phrase:
                appendFields(out, {numberField(e), e.word, meaningAt(e, 0), meaningAt(e, 1),
                                   meaningAt(e, 2), meaningAt(e, 3), e.linkKey1, e.linkKey2});
                break;
            case LearningFileKind::Italian:
                // Fields 9 to 14: LinkKey3, LinkKey1, LinkKey2, LinkKey4, LinkKey5, LinkKey6.
                appendFields(out, {numberField(e), e.word, meaningAt(e, 0), meaningAt(e, 1),
                                   meaningAt(e, 2), meaningAt(e, 3), "", "", "", e.linkKey1,
                                   e.linkKey2, "", "", e.cognate});
                break;
        }
    }
    return out;
}

std::string RenderQuoteFile(int version, const std::vector<LearningEntry>& entries) {
    std::string out = "V" + std::to_string(version) + "\r\n";
    for (const auto& e : entries) {
        // The reader stops at the first empty field, so link keys can only
        // follow a full set of four meanings.
        std::vector<std::string> fields{e.word};
        for (size_t i = 0; i < e.meanings.size() && i < 4; ++i) fields.push_back(e.meanings[i]);
        if (e.meanings.size() >= 4 && !e.linkKey1.empty()) {
            fields.push_back(e.linkKey1);
            if (!e.linkKey2.empty()) fields.push_back(e.linkKey2);
        }
        appendFields(out, fields);
    }
    return out;
}

std::optional<std::vector<WordOverride>> ParseWordOverrides(std::string_view text, std::string& error) {
    std::vector<WordOverride> out;
    // Rows merged from several reviews must not contradict each other: a
    // headword is dropped or glossed once (a core row may stand beside it).
    std::map<std::string, int, std::less<>> reviewedOn;
    int lineNumber = 0;
    for (const std::string& raw : Split(text, "\n")) {
        ++lineNumber;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Trim(line).empty() || line.front() == '#') continue;
        const auto f = Split(line, "\t");
        auto bad = [&](const std::string& why) {
            error = "override line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (f.size() != 5) return bad("needs headword, action, part of speech, meanings and reason");
        WordOverride o{Trim(f[0]), Trim(f[1]), Trim(f[2]), {}, Trim(f[4]), {}};
        if (o.headword.empty()) return bad("no headword");
        if (o.action != "drop" && o.action != "meanings" && o.action != "core" && o.action != "unlink" &&
            o.action != "sound")
            return bad("unknown action " + o.action);
        if (!o.partOfSpeech.empty() && !isContentPos(o.partOfSpeech)) return bad("unknown part of speech " + o.partOfSpeech);
        if (o.reason.empty()) return bad("every row gives its reason");
        for (const auto& m : Split(f[3], "/")) {
            std::string text = Trim(m);
            if (text.empty()) continue;
            std::string pos;
            const size_t colon = text.find(':');
            if (colon != std::string::npos && colon > 0 &&
                std::all_of(text.begin(), text.begin() + static_cast<long>(colon),
                            [](char c) { return c >= 'a' && c <= 'z'; })) {
                pos = text.substr(0, colon);
                if (!isContentPos(pos) && pos != "x") return bad("unknown part of speech " + pos);
                text = Trim(text.substr(colon + 1));
            }
            o.meanings.push_back(text);
            o.meaningPartsOfSpeech.push_back(pos);
        }
        if (o.action == "meanings" && o.meanings.empty()) return bad("no meanings");
        if ((o.action == "drop" || o.action == "unlink") && !o.meanings.empty())
            return bad("a " + o.action + " row has no meanings");
        if (o.meanings.size() > 4) return bad("at most four meanings");
        // A "sound" row gives the General American transcription, in IPA, in
        // place of the meanings ("bear": bˈɛɹ where the data leads with bɑɹ).
        if (o.action == "sound" && (o.meanings.size() != 1 || !IpaToNotation(o.meanings.front())))
            return bad("a sound row gives one transcription the notation can show");
        // (A word's link and sound are reviewed apart from its meanings:
        // "unlink" and "sound" rows are counted on their own.)
        if (o.action != "core") {
            const bool apart = o.action == "unlink" || o.action == "sound";
            auto [at, fresh] = reviewedOn.emplace(apart ? o.action + " " + o.headword : o.headword, lineNumber);
            if (!fresh) return bad(o.headword + " is reviewed on line " + std::to_string(at->second) + " already");
        }
        out.push_back(std::move(o));
    }
    return out;
}

int CountLearningWords(const std::vector<LearningEntry>& entries) {
    int n = 0;
    for (const auto& e : entries)
        if (e.number > 0) ++n;
    return n;
}

}  // namespace veltara::content
