#include "core/content/word_lists.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/content/dictionary_article.h"
#include "core/content/english_lexicon.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/pronunciation_notation.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

using namespace lexicon;

// The learning entries of one word: one entry, or two numbered homographs
// ("watch1" the noun, "watch2" the verb) when its two main parts of speech
// have unrelated meanings.
std::vector<LearningEntry> wordEntries(const EnglishLexicon& en, const std::string& w) {
    const auto entries = en.content(w);
    std::vector<LearningEntry> out;
    if (entries.size() >= 2) {
        const std::vector<const LexEntry*> a{entries[0]}, b{entries[1]};
        const auto ma = en.meanings(a, w, 4);
        const auto mb = en.meanings(b, w, 4);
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
            for (int k = 0; k < 2; ++k) {
                LearningEntry e;
                e.word = w + std::to_string(k + 1);
                e.pronunciation = en.notation(k == 0 ? a : b, w);
                setMeanings(e, k == 0 ? ma : mb);
                out.push_back(std::move(e));
            }
            return out;
        }
    }
    LearningEntry e;
    e.word = w;
    e.pronunciation = en.notation(entries, w);
    setMeanings(e, en.meanings(entries, w, 4));
    out.push_back(std::move(e));
    return out;
}

std::string plainWord(const std::string& w) {
    if (!w.empty() && w.back() >= '1' && w.back() <= '3') return w.substr(0, w.size() - 1);
    return w;
}

// Numbers the learning entries, links derived forms to their base, and adds
// reference-only entries so that the related-word display has content: the
// derived forms of this file's words and the bases of its derived words that
// the file does not hold itself.
void finishWordFile(const EnglishLexicon& en, std::vector<LearningEntry>& file,
                    const std::vector<std::string>& moreWords, size_t derivedLimit) {
    std::set<std::string> present;
    int number = 0;
    for (auto& e : file) {
        e.number = ++number;
        present.insert(plainWord(e.word));
    }
    std::set<std::string> bases;
    for (auto& e : file) {
        const std::string base = en.derivationBase(plainWord(e.word));
        if (base.empty()) continue;
        e.linkKey1 = base;
        bases.insert(base);
    }
    std::vector<LearningEntry> refs;
    auto addRef = [&](const std::string& w, const std::string& link) {
        if (refs.size() >= derivedLimit || present.count(w)) return;
        LearningEntry r;
        r.word = w;
        const auto entries = en.content(w);
        if (entries.empty()) return;
        r.pronunciation = en.notation(entries, w);
        setMeanings(r, en.meanings(entries, w, 4));
        r.linkKey1 = link;
        present.insert(w);
        refs.push_back(std::move(r));
    };
    for (const std::string& b : bases) {
        if (present.count(b)) continue;
        addRef(b, en.derivationBase(b));
    }
    // Rarer derived forms than this would only puzzle a learner.
    constexpr size_t kDerivedSearch = 12000;
    for (size_t k = 0; k < moreWords.size() && k < kDerivedSearch; ++k) {
        const std::string& w = moreWords[k];
        if (present.count(w)) continue;
        const std::string base = en.derivationBase(w);
        if (!base.empty() && present.count(base)) addRef(w, base);
    }
    file.insert(file.end(), refs.begin(), refs.end());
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
    const EnglishLexicon en(*sources.englishJapanese, sources.englishFrequencies, sources.americanIpa,
                            sources.edict);

    std::vector<std::string> learnable;
    for (const std::string& w : en.ranks().ordered())
        if (en.learnable(w)) learnable.push_back(w);

    size_t next = 0;
    auto fill = [&](std::vector<LearningEntry>& file, size_t count) {
        while (next < learnable.size() && file.size() < count) {
            for (auto& e : wordEntries(en, learnable[next]))
                if (!e.meanings.empty() && file.size() < count) file.push_back(std::move(e));
            ++next;
        }
    };
    fill(lists.basic, sizes.basic);
    fill(lists.advanced, sizes.advanced);
    const std::vector<std::string> rest(learnable.begin() + static_cast<long>(next), learnable.end());
    finishWordFile(en, lists.basic, rest, sizes.derivedPerFile);
    finishWordFile(en, lists.advanced, rest, sizes.derivedPerFile);

    // The quotation list: the learnable words in frequency order, each with
    // its base as link key.
    std::set<std::string> quoteWords;
    for (const std::string& w : learnable) {
        if (lists.quotes.size() >= std::min<size_t>(sizes.quotes, 7998)) break;
        LearningEntry q;
        q.word = w;
        setMeanings(q, en.meanings(w, 4));
        if (q.meanings.empty()) continue;
        q.linkKey1 = en.derivationBase(w);
        quoteWords.insert(w);
        lists.quotes.push_back(std::move(q));
    }

    lists.phrases = buildPhrases(en, sizes.phrases);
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

int CountLearningWords(const std::vector<LearningEntry>& entries) {
    int n = 0;
    for (const auto& e : entries)
        if (e.number > 0) ++n;
    return n;
}

}  // namespace veltara::content
