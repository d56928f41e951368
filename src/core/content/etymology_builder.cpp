#include "core/content/etymology_builder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "core/content/gcide_etymology.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool endsWith(std::string_view s, std::string_view x) {
    return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
bool startsWith(std::string_view s, std::string_view x) { return s.substr(0, x.size()) == x; }

bool plainWord(std::string_view w) {
    if (w.size() < 2) return false;
    for (unsigned char c : w)
        if (!std::islower(c)) return false;
    return true;
}

// Japanese names of the languages in the history note.
std::string japaneseLanguageName(std::string_view tag) {
    static const std::map<std::string, std::string, std::less<>> names{
        {"L.", "ラテン語"},       {"LL.", "後期ラテン語"},   {"ML.", "中世ラテン語"},  {"NL.", "近代ラテン語"},
        {"OL.", "古ラテン語"},    {"Gr.", "ギリシャ語"},     {"LGr.", "後期ギリシャ語"}, {"F.", "フランス語"},
        {"OF.", "古フランス語"},  {"LF.", "後期フランス語"}, {"It.", "イタリア語"},    {"Sp.", "スペイン語"},
        {"D.", "オランダ語"},     {"OD.", "古オランダ語"},   {"G.", "ドイツ語"},       {"OHG.", "古高ドイツ語"},
        {"MHG.", "中高ドイツ語"}, {"LG.", "低地ドイツ語"},   {"Goth.", "ゴート語"},    {"AS.", "古英語"},
        {"OE.", "中英語"},        {"Icel.", "アイスランド語"}, {"Sw.", "スウェーデン語"}, {"Ar.", "アラビア語"},
        {"Arab.", "アラビア語"},  {"Heb.", "ヘブライ語"},    {"Ir.", "アイルランド語"}, {"Gael.", "ゲール語"},
        {"W.", "ウェールズ語"},   {"Skr.", "サンスクリット語"}, {"Per.", "ペルシャ語"}, {"Pers.", "ペルシャ語"},
        {"Hind.", "ヒンディー語"}, {"Chin.", "中国語"},     {"Jap.", "日本語"},       {"Malay", "マレー語"},
        {"Celt.", "ケルト語"},    {"Russ.", "ロシア語"},     {"Pol.", "ポーランド語"}, {"Egypt.", "エジプト語"},
        {"Gaul.", "ガリア語"},    {"Armor.", "ブルトン語"},  {"Bret.", "ブルトン語"}};
    auto it = names.find(tag);
    return it == names.end() ? std::string() : it->second;
}

struct Root {
    std::string lang, form, englishGloss, japaneseGloss;
    bool valid() const { return !lang.empty() && !form.empty(); }
};

struct Analysis {
    std::string parent1, parent2;  // plain English words
    const AffixInfo* prefix = nullptr;
    const AffixInfo* suffix = nullptr;
    Root root, head, root2;
    std::string note;
    bool usable() const { return !parent1.empty() || root.valid(); }
};

std::string asciiFold(std::string_view s);

class Builder {
public:
    explicit Builder(const EtymologySources& s) : s_(s) {
        for (const DictdIndexEntry& e : s.gcide->entries()) {
            std::string key = AsciiLower(e.headword);
            index_[key].push_back(&e);
        }
        for (const AffixInfo& a : s.affixes) {
            (a.prefix() ? prefixes_ : suffixes_).push_back(&a);
            byForm_[a.form] = &a;
        }
        auto longerFirst = [](const AffixInfo* a, const AffixInfo* b) { return a->bare().size() > b->bare().size(); };
        std::stable_sort(prefixes_.begin(), prefixes_.end(), longerFirst);
        std::stable_sort(suffixes_.begin(), suffixes_.end(), longerFirst);
        for (const EtymologyWord& w : s.words) {
            const std::string plain = StripHomographDigit(w.headword);
            if (!learning_.count(plain)) learning_[plain] = &w;
        }
    }

    EtymologyBuild run();

private:
    bool known(const std::string& word) const { return !articlesOf(word).empty(); }

    // Articles whose own headword is the word (the index also lists words
    // that only occur inside another article).
    std::vector<GcideArticle> articlesOf(const std::string& word) const {
        std::vector<GcideArticle> out;
        auto it = index_.find(word);
        if (it == index_.end()) return out;
        for (const DictdIndexEntry* e : it->second) {
            GcideArticle a = ParseGcideArticle(s_.gcide->article(*e));
            if (AsciiLower(a.headword) == word) out.push_back(std::move(a));
        }
        return out;
    }

    static bool posMatches(const std::string& gcidePos, char pos) {
        switch (pos) {
            case 'n': return startsWith(gcidePos, "n.");
            case 'v': return startsWith(gcidePos, "v.");
            case 'a': return startsWith(gcidePos, "a.");
            case 'd': return startsWith(gcidePos, "adv.");
            default: return true;
        }
    }

    char basePos(const std::string& word) const {
        for (const GcideArticle& a : articlesOf(word))
            if (char p = posLetter(a.pos)) return p;
        return 0;
    }

    // The word's articles, best first: the part of speech of its first
    // meaning, an etymology that says something, and the definitions that
    // share most words with the English glosses EDICT gives its meanings.
    struct Ranked {
        int score = 0;       // everything below
        int senseScore = 0;  // the definitions' words shared with the meanings' glosses
        GcideArticle article;
    };
    std::vector<Ranked> ranked(const std::string& word, char pos, const std::vector<std::string>& meanings) const {
        // The first meaning is the word's main sense: its glosses weigh more.
        std::map<std::string, int> glossWords;
        if (s_.edict) {
            for (size_t k = 0; k < meanings.size(); ++k)
                for (const std::string& g : s_.edict->GlossHeadsOf(meanings[k]))
                    for (const std::string& t : Split(g, " "))
                        if (t.size() >= 4 && t != word) glossWords[t] = std::max(glossWords[t], k == 0 ? 30 : 10);
        }
        std::vector<Ranked> scored;
        for (GcideArticle& a : articlesOf(word)) {
            Ranked r;
            const std::string body = " " + AsciiLower(a.body.substr(0, 1200)) + " ";
            for (const auto& [g, weight] : glossWords)
                if (body.find(" " + g) != std::string::npos) r.senseScore += weight;
            r.score = r.senseScore + (posMatches(a.pos, pos) ? 1000 : 0) + (a.etymology.empty() ? 0 : 5) +
                      std::min<int>(9, static_cast<int>(a.body.size() / 400));
            r.article = std::move(a);
            scored.push_back(std::move(r));
        }
        std::stable_sort(scored.begin(), scored.end(), [](const Ranked& x, const Ranked& y) { return x.score > y.score; });
        return scored;
    }

    static char posLetter(const std::string& gcidePos) {
        if (startsWith(gcidePos, "adv.")) return 'd';
        if (startsWith(gcidePos, "a.")) return 'a';
        if (startsWith(gcidePos, "v.")) return 'v';
        if (startsWith(gcidePos, "n.")) return 'n';
        return 0;
    }

    // Base and suffix of a word made by adding a suffix to an English word:
    // happi|ness -> happy, care|ful|ly -> careful, predict|ion.
    struct Split2 {
        std::string base;
        const AffixInfo* affix = nullptr;
    };
    std::vector<Split2> suffixSplits(const std::string& word, char wordPos) const {
        std::vector<Split2> out;
        for (const AffixInfo* a : suffixes_) {
            const std::string bare = a->bare();
            if (!endsWith(word, bare) || word.size() < bare.size() + 3) continue;
            const std::string stem = word.substr(0, word.size() - bare.size());
            std::vector<std::string> bases{stem, stem + "e"};
            if (stem.back() == 'i') bases.push_back(stem.substr(0, stem.size() - 1) + "y");
            if (stem.size() >= 4 && stem.back() == stem[stem.size() - 2]) bases.push_back(stem.substr(0, stem.size() - 1));
            for (const std::string& b : bases) {
                if (b.size() >= 3 && b != word && known(b)) {
                    out.push_back({b, variant(a, b, wordPos)});
                    break;
                }
            }
        }
        // The longest base first: motivat|ion (motivate) before motiv|ation.
        std::stable_sort(out.begin(), out.end(), [](const Split2& x, const Split2& y) { return x.base.size() > y.base.size(); });
        return out;
    }

    // The homograph of a suffix that fits the word's part of speech:
    // quick|ly1 (an adverb), friend|ly2 (an adjective), hap|py1.
    const AffixInfo* variant(const AffixInfo* a, const std::string& base, char wordPos) const {
        if (a->form.empty() || !std::isdigit(static_cast<unsigned char>(a->form.back()))) return a;
        const std::string stem = a->form.substr(0, a->form.size() - 1);
        const char p = wordPos;
        int digit = 1;
        if (stem == "-er") digit = p == 'a' ? 2 : 1;
        else if (stem == "-ly") digit = p == 'd' || (p != 'a' && basePos(base) == 'a') ? 1 : 2;
        else if (stem == "-al") digit = p == 'n' ? 2 : 1;
        else if (stem == "-en") digit = p == 'v' ? 1 : basePos(base) == 'v' ? 3 : 2;  // dark|en, wood|en, forbidd|en
        else if (stem == "-y") digit = p == 'n' ? 2 : 1;
        else if (stem == "-ate") digit = p == 'v' ? 1 : 2;
        else if (stem == "-ing") digit = p == 'n' ? 1 : 2;
        auto it = byForm_.find(stem + std::to_string(digit));
        return it == byForm_.end() ? a : it->second;
    }

    const AffixInfo* prefixVariant(const AffixInfo* a, const std::string& base) const {
        if (a->form.size() < 2 || !std::isdigit(static_cast<unsigned char>(a->form.back()))) return a;
        const std::string stem = a->form.substr(0, a->form.size() - 1);
        if (stem == "un-") {
            auto it = byForm_.find(basePos(base) == 'v' ? "un-2" : "un-1");
            if (it != byForm_.end()) return it->second;
        }
        return a;
    }

    // Root of one GCIDE form, in the chart's codes.
    static Root rootOf(const EtymologyForm& f) {
        Root r;
        r.lang = ChartLanguageOf(f.tag);
        r.form = r.lang == "Gk" ? RomaniseGcideGreek(f.form) : f.form;
        if (r.form.empty() || r.form.front() == '-' || r.form.back() == '-') r.lang.clear();
        r.englishGloss = f.gloss;
        return r;
    }

    std::string japaneseOf(const std::string& englishGloss) const {
        if (!s_.edict || englishGloss.empty()) return {};
        std::string first = englishGloss.substr(0, englishGloss.find_first_of(",;:"));
        const bool verb = startsWith(first, "to ");
        const std::string head = EdictDictionary::GlossHead(first);
        if (head.empty() || head.find(' ') != std::string::npos) return {};
        std::vector<std::string> words = s_.edict->CommonWordsFor(head, verb ? "v" : "");
        if (words.size() > 2) words.resize(2);
        return Join(words, "・");
    }

    Analysis analyse(const std::string& word, char pos, const std::vector<std::string>& meanings) const;
    // Meanings of a word outside our lists: the common Japanese words EDICT
    // glosses first with it.
    std::vector<std::string> meaningsOf(const std::string& word) const {
        if (!s_.edict) return {};
        std::vector<std::string> m = s_.edict->CommonWordsFor(word, "");
        if (m.size() > 2) m.resize(2);
        return m;
    }
    Analysis analyseArticle(const std::string& word, const GcideArticle& article, const std::string& runOnBase,
                            const std::vector<std::string>& meanings) const;
    bool sharesStem(const GcideEtymology& a, const std::string& base) const;

    const EtymologySources& s_;
    std::unordered_map<std::string, std::vector<const DictdIndexEntry*>> index_;
    std::vector<const AffixInfo*> prefixes_, suffixes_;
    std::map<std::string, const AffixInfo*> byForm_;
    std::map<std::string, const EtymologyWord*> learning_;
};

std::string asciiFold(std::string_view s) {
    std::string out;
    for (char32_t c : DecodeUtf8(s)) {
        if (c < 0x80) out += static_cast<char>(std::tolower(static_cast<int>(c)));
        else if ((c >= 0xE0 && c <= 0xE5) || c == 0x101) out += 'a';
        else if ((c >= 0xE8 && c <= 0xEB) || c == 0x113) out += 'e';
        else if ((c >= 0xEC && c <= 0xEF) || c == 0x12B) out += 'i';
        else if ((c >= 0xF2 && c <= 0xF6) || c == 0x14D) out += 'o';
        else if ((c >= 0xF9 && c <= 0xFC) || c == 0x16B) out += 'u';
        else if (c == 0xE7) out += 'c';
    }
    return out;
}

size_t commonPrefix(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Whether a word's older forms and its base's share their stem (praedictio
// and praedictus): then the word was made from the base, not only spelled
// like it (portion is not port + ion). A shared family head is not enough:
// station and state both come from stare, but station was not made from state.
bool Builder::sharesStem(const GcideEtymology& e, const std::string& base) const {
    for (const GcideArticle& a : articlesOf(base)) {
        const GcideEtymology b = ParseGcideEtymology(a.etymology);
        for (const EtymologyForm& x : e.chain)
            for (const EtymologyForm& y : b.chain)
                if (x.tag == y.tag && commonPrefix(asciiFold(x.form), asciiFold(y.form)) >= 6) return true;
    }
    return false;
}

Analysis Builder::analyse(const std::string& word, char pos, const std::vector<std::string>& meanings) const {
    // The best article that yields something; a noun article that only says
    // "[F. See {Transport}, v.]" gives way to the verb's.
    // Another sense's article is taken only when the best one has no
    // etymology of its own or sends the reader to another article of the
    // same word, or when nothing tells the senses apart: dot (a point) must
    // not get the etymology of dot (a dowry).
    auto articles = ranked(word, pos, meanings);
    for (size_t k = 0; k < articles.size(); ++k) {
        const GcideArticle& a = articles[k].article;
        if (k > 0 && articles[k].score + 14 < articles[0].score) break;
        Analysis r = analyseArticle(word, a, "", meanings);
        if (r.usable()) return r;
        if (k > 0) continue;
        const GcideEtymology e = ParseGcideEtymology(a.etymology);
        const bool deferring = a.etymology.empty() || e.uncertain ||
                               std::any_of(e.seeWords.begin(), e.seeWords.end(),
                                           [&](const std::string& w) { return AsciiLower(w) == word; });
        if (!deferring) break;
        // The sense now counts more than the part of speech: chase (the
        // hunt) sends the reader to the verb, not to chase (a printer's frame).
        std::stable_sort(articles.begin() + 1, articles.end(),
                         [](const Ranked& x, const Ranked& y) { return x.senseScore > y.senseScore; });
        // Only the same word as another part of speech: a second noun dot
        // (a dowry) is another word than dot (a point).
        const char topPos = posLetter(a.pos);
        for (size_t j = 1; j < articles.size(); ++j) {
            if (topPos && posLetter(articles[j].article.pos) == topPos) continue;
            Analysis d = analyseArticle(word, articles[j].article, "", meanings);
            if (d.usable()) return d;
        }
        break;
    }
    if (!articles.empty()) return {};
    // A derivative listed inside its base's article ("-- Care"ful*ly").
    auto it = index_.find(word);
    if (it == index_.end()) return {};
    GcideArticle base = ParseGcideArticle(s_.gcide->article(*it->second.front()));
    const std::string runOnBase = AsciiLower(base.headword);
    if (!plainWord(runOnBase) || !startsWith(word, runOnBase)) return {};
    // Its part of speech is the learning file's, not the base article's.
    const std::string ownPos = pos == 'd' ? "adv." : pos == 'a' ? "a." : pos == 'v' ? "v." : pos == 'n' ? "n." : "";
    return analyseArticle(word, GcideArticle{word, ownPos, "", ""}, runOnBase, meanings);
}

Analysis Builder::analyseArticle(const std::string& word, const GcideArticle& article, const std::string& runOnBase,
                                 const std::vector<std::string>& meanings) const {
    Analysis r;
    const char wordPos = posLetter(article.pos);
    const GcideEtymology e = ParseGcideEtymology(article.etymology);
    // "[Cf. F. mentionner. See {Mention}, n.]": the other article tells.
    if (std::any_of(e.seeWords.begin(), e.seeWords.end(), [&](const std::string& w) { return AsciiLower(w) == word; }))
        return r;
    const bool saysNothing = article.etymology.empty() || e.uncertain;

    // Parents: what the etymology says first, then the spelling.
    auto takeParent = [&](const std::string& p) {
        const std::string lower = AsciiLower(p);
        if (!plainWord(lower) || lower == word || !known(lower)) return false;
        if (r.parent1.empty()) r.parent1 = lower;
        else if (r.parent2.empty() && lower != r.parent1) r.parent2 = lower;
        return true;
    };
    if (!runOnBase.empty()) takeParent(runOnBase);
    if (!e.fromWords.empty()) takeParent(e.fromWords.front());
    bool englishFormula = !e.formula.empty();
    for (const FormulaPart& p : e.formula) englishFormula = englishFormula && (p.english || p.tag.empty());
    if (englishFormula) {
        for (const FormulaPart& p : e.formula) {
            if (p.form.back() == '-') {
                // English in- is the preposition (instead, indoor) unless
                // GCIDE glosses it "not".
                const std::string bare = AsciiLower(p.form.substr(0, p.form.size() - 1));
                const bool negative = (" " + p.gloss + " ").find(" not ") != std::string::npos;
                int best = -1;
                for (const AffixInfo* a : prefixes_) {
                    if (a->bare() != bare || !startsWith(word, bare)) continue;
                    const bool saysNot = a->gloss.find("でない") != std::string::npos;
                    const int score = (a->lang == "OE" ? 2 : 0) + (saysNot == negative ? 1 : 0);
                    if (score > best) {
                        best = score;
                        r.prefix = a;
                    }
                }
            } else if (p.form.front() == '-') {
                const std::string bare = AsciiLower(p.form.substr(1));
                for (const AffixInfo* a : suffixes_)
                    if (a->bare() == bare && endsWith(word, bare)) {
                        r.suffix = a;
                        break;
                    }
            } else {
                takeParent(p.form);
            }
        }
    }
    // The spelling: a suffix or a prefix added to an English word.
    if (r.parent1.empty()) {
        for (const Split2& s : suffixSplits(word, wordPos)) {
            const bool seen = std::find(e.seeWords.begin(), e.seeWords.end(), s.base) != e.seeWords.end() ||
                              std::any_of(e.seeWords.begin(), e.seeWords.end(),
                                          [&](const std::string& x) { return AsciiLower(x) == s.base; });
            // A base reached through an older form must be a word a learner
            // knows (incident is not incide + ent, extension not extense + ion).
            const bool everyday = learning_.count(s.base) > 0;
            // With nothing said, a Latin suffix needs an everyday base too
            // (mention is not ment + ion); an English one does not (hap|py).
            const bool native = s.affix->lang == "OE";
            // A cross-reference alone does not make a Latin word English-made:
            // hostile (L. hostilis) is no host + -ile.
            // French made mouvement of mouvoir as English has movement of move.
            const bool french = std::any_of(e.chain.begin(), e.chain.end(), [&](const EtymologyForm& f) {
                return (f.tag == "F." || f.tag == "OF.") && endsWith(asciiFold(f.form), s.affix->bare());
            });
            if ((seen && everyday && (native || french || sharesStem(e, s.base))) ||
                (saysNothing && s.affix->free && (native || (everyday && s.base.size() >= 4))) ||
                (!saysNothing && everyday && sharesStem(e, s.base))) {
                takeParent(s.base);
                break;
            }
        }
    }
    if (r.parent1.empty() && saysNothing) {
        for (const AffixInfo* a : prefixes_) {
            if (!a->free) continue;
            const std::string bare = a->bare();
            if (!startsWith(word, bare) || word.size() < bare.size() + 3) continue;
            const std::string base = word.substr(bare.size());
            if (learning_.count(base) || known(base)) {
                if (takeParent(base)) {
                    r.prefix = prefixVariant(a, base);
                    break;
                }
            }
        }
    }
    // Two English words side by side (foot|ball), when the etymology is silent.
    if (r.parent1.empty() && saysNothing) {
        for (size_t cut = 3; cut + 3 <= word.size(); ++cut) {
            const std::string a = word.substr(0, cut), b = word.substr(cut);
            if (learning_.count(a) && learning_.count(b)) {
                takeParent(a);
                takeParent(b);
                break;
            }
        }
    }
    // The affixes that join a parent to the word.
    if (!r.parent1.empty() && r.parent2.empty()) {
        if (!r.suffix && word.size() > r.parent1.size()) {
            for (const Split2& s : suffixSplits(word, wordPos))
                if (s.base == r.parent1) {
                    r.suffix = s.affix;
                    break;
                }
        }
        if (!r.prefix && endsWith(word, r.parent1) && word.size() > r.parent1.size()) {
            const std::string bare = word.substr(0, word.size() - r.parent1.size());
            for (const AffixInfo* a : prefixes_)
                if (a->bare() == bare) {
                    r.prefix = prefixVariant(a, r.parent1);
                    break;
                }
        }
    }

    // Roots: the older forms.
    std::vector<Root> forms;
    std::string asForm, oeForm;
    // Old Latin oeti behind uti: the classical form is the one to learn.
    const bool classical = std::any_of(e.chain.begin(), e.chain.end(), [](const EtymologyForm& f) { return f.tag == "L."; });
    for (const EtymologyForm& f : e.chain) {
        if (classical && f.tag == "OL.") continue;
        Root root = rootOf(f);
        if (f.tag == "AS." && asForm.empty()) asForm = root.form;
        if (f.tag == "OE." && oeForm.empty()) oeForm = root.form;
        if (root.valid()) forms.push_back(root);
    }
    if (!englishFormula && e.formula.size() >= 2) {
        // trans across + portare to carry: a prefix of the table, then the stem.
        size_t at = 0;
        const FormulaPart& first = e.formula[0];
        std::string firstForm = asciiFold(first.form);
        firstForm.erase(std::remove(firstForm.begin(), firstForm.end(), '-'), firstForm.end());
        const AffixInfo* formulaPrefix = nullptr;
        // The prefix may be spelled as its variant in the word: ad + sistere
        // gives as|sist (as- is ad-).
        auto origin = [&](const AffixInfo* a) {
            const AffixInfo* named = a;
            if (a->equalsOther) {
                auto it = byForm_.find(a->explanation);
                if (it != byForm_.end()) named = it->second;
            }
            for (const AffixInfo* x : {a, named})
                if (std::find(x->origins.begin(), x->origins.end(), firstForm) != x->origins.end()) return true;
            return false;
        };
        // Homographs are told apart by the gloss and the language GCIDE
        // gives the piece: "in- not" is in-1, "in in, into" in-2; Greek a- is
        // a-2, English a- a-1.
        const bool negative = (" " + first.gloss + " ").find(" not ") != std::string::npos;
        const std::string firstLang = ChartLanguageOf(first.tag.empty() ? e.chain.empty() ? "" : e.chain.back().tag : first.tag);
        bool prefixPart = false;
        int best = -1;
        for (const AffixInfo* a : prefixes_) {
            if (!origin(a)) continue;
            prefixPart = true;
            if (!startsWith(word, a->bare())) continue;
            const AffixInfo* named = a;
            if (a->equalsOther) {
                auto it = byForm_.find(a->explanation);
                if (it != byForm_.end()) named = it->second;
            }
            const bool saysNot = named->gloss.find("でない") != std::string::npos;
            const int score = (a->lang == firstLang ? 2 : 0) + (saysNot == negative ? 1 : 0);
            if (score > best) {
                best = score;
                formulaPrefix = a;
            }
        }
        if (formulaPrefix && !r.prefix) r.prefix = formulaPrefix;
        if (prefixPart) at = 1;  // never a root: "ad to + sistere"
        std::vector<Root> stems;
        for (size_t i = at; i < e.formula.size(); ++i) {
            Root stem = rootOf(EtymologyForm{e.formula[i].tag, e.formula[i].form, e.formula[i].gloss});
            if (stem.valid()) stems.push_back(stem);
        }
        if (!stems.empty()) {
            const Root* compound = nullptr;
            for (const Root& f : forms)
                if (f.lang == stems[0].lang) compound = &f;
            if (compound && asciiFold(compound->form) != asciiFold(stems[0].form) && formulaPrefix) {
                r.root = *compound;
                r.head = stems[0];
            } else {
                r.root = stems[0];
                if (stems.size() >= 2 && !r.prefix) r.root2 = stems[1];
            }
        }
    }
    if (!r.root.valid() && !forms.empty()) {
        r.root = forms.back();
        const Root head = rootOf(e.familyHead);
        if (head.valid() && head.lang == r.root.lang && head.form != r.root.form) r.head = head;
    }
    // Webster's English: AS. (Old English) and OE. (Middle English) forms.
    if ((r.root.lang == "OE" || r.root.lang == "ME") && !asForm.empty() && asForm == oeForm) {
        r.root.lang = "OE";
        r.root.form = asForm;
    } else if ((r.root.lang == "OE" || r.root.lang == "ME") && !asForm.empty() && !oeForm.empty()) {
        r.root.lang = "E";
        r.root.form = asForm + ";" + oeForm;
    }
    // A root that is only the word's own older spelling teaches nothing.
    if (r.root.valid() && !r.head.valid() && !r.root2.valid() && asciiFold(r.root.form) == word &&
        r.root.englishGloss.empty() && !r.parent1.empty())
        r.root = Root{};

    // A suffix the older form already had: statio -> station, -ment of F. mouvement.
    if (!r.suffix && r.root.valid() && r.parent1.empty()) {
        for (const AffixInfo* a : suffixes_) {
            // Only a Latin, Greek or French suffix is carried by an older form;
            // month does not end in the -th of warmth.
            if (!a->free || (a->lang != "L" && a->lang != "Gk" && a->lang != "F")) continue;
            const std::string bare = a->bare();
            if (!endsWith(word, bare) || word.size() < bare.size() + 3) continue;
            bool carried = false;
            for (const EtymologyForm& f : e.chain) {
                const std::string folded = asciiFold(f.form);
                for (const std::string& o : a->origins) carried = carried || (o.size() >= 2 && endsWith(folded, o));
                if ((f.tag == "F." || f.tag == "OF.") && a->lang == "F") carried = carried || endsWith(folded, bare);
            }
            if (carried) {
                r.suffix = a;
                break;
            }
        }
    }
    if (r.prefix && r.suffix && r.prefix->bare().size() + r.suffix->bare().size() + 1 > word.size()) r.suffix = nullptr;

    // Glosses of the roots: Japanese through EDICT, or the word's own
    // meaning when the root is just the word's older form.
    auto fill = [&](Root& root, bool ownForm) {
        root.japaneseGloss = japaneseOf(root.englishGloss);
        if (root.japaneseGloss.empty() && root.englishGloss.empty() && ownForm && !meanings.empty()) {
            std::vector<std::string> m(meanings.begin(), meanings.begin() + std::min<size_t>(2, meanings.size()));
            root.japaneseGloss = Join(m, "・");
        }
    };
    fill(r.root, true);
    fill(r.head, false);
    fill(r.root2, false);

    // The history note, oldest first: ラテン語 transportare → フランス語 transporter.
    // Modern French beside Old French is a descendant, not a step of the
    // word's history (OE. grant, OF. grant, F. grand).
    const bool oldFrench = std::any_of(e.chain.begin(), e.chain.end(), [](const EtymologyForm& f) { return f.tag == "OF."; });
    std::vector<std::string> steps;
    for (auto it = e.chain.rbegin(); it != e.chain.rend(); ++it) {
        if (oldFrench && it->tag == "F.") continue;
        const std::string name = japaneseLanguageName(it->tag);
        if (name.empty() || ChartLanguageOf(it->tag).empty()) continue;
        const Root f = rootOf(*it);
        if (!f.valid()) continue;
        const std::string step = name + " " + f.form;
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    if (steps.size() >= 2) r.note = Join(steps, " → ");
    return r;
}

EtymologyBuild Builder::run() {
    EtymologyBuild out;
    struct Pending {
        std::string headword, plain;
        char pos;
        std::vector<std::string> meanings;
        int generation;
    };
    std::vector<Pending> queue;
    std::set<std::string> queued;
    for (const EtymologyWord& w : s_.words) {
        const std::string plain = StripHomographDigit(w.headword);
        if (!plainWord(plain) || queued.count(w.headword)) continue;
        queued.insert(w.headword);
        queue.push_back({w.headword, plain, w.pos, w.meanings, 1});
    }
    out.learningWords = static_cast<int>(queue.size());
    std::set<std::string> learningHeadwords;
    for (const Pending& p : queue) learningHeadwords.insert(p.headword);

    // The headword of a parent: the learning word it is, or the plain word.
    auto headwordOf = [&](const std::string& plain) {
        auto it = learning_.find(plain);
        return it == learning_.end() ? plain : it->second->headword;
    };
    std::map<std::string, Analysis> analysed;
    std::map<std::string, Root> rootKeys;  // lang + '\t' + form -> node
    std::map<std::string, std::string> memberOf;  // node key -> head key
    std::map<std::string, std::vector<std::string>> unusable;  // headword -> meanings
    std::map<std::string, EtymologyEntry> entries;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Pending p = queue[i];
        Analysis a = analyse(p.plain, p.pos, p.meanings);
        if (!a.usable()) {
            unusable[p.headword] = p.meanings;
            continue;
        }
        EtymologyEntry e;
        e.headword = p.headword;
        e.wordMeanings = p.meanings;
        if (e.wordMeanings.size() > 4) e.wordMeanings.resize(4);
        for (std::string* parent : {&a.parent1, &a.parent2}) {
            if (parent->empty()) continue;
            const std::string hw = headwordOf(*parent);
            if (p.generation < 4 && !queued.count(hw)) {
                queued.insert(hw);
                auto l = learning_.find(*parent);
                queue.push_back({hw, *parent, l == learning_.end() ? char(0) : l->second->pos,
                                 l == learning_.end() ? meaningsOf(*parent) : l->second->meanings,
                                 p.generation + 1});
            }
        }
        e.parent1 = a.parent1.empty() ? "" : headwordOf(a.parent1);
        e.parent2 = a.parent2.empty() ? "" : headwordOf(a.parent2);
        if (a.prefix) {
            e.prefix = a.prefix->field();
            e.prefixGloss = a.prefix->gloss;
        }
        if (a.suffix) {
            e.suffix = a.suffix->field();
            e.suffixGloss = a.suffix->gloss;
        }
        auto key = [](const Root& r) { return r.lang + "\t" + r.form; };
        auto nodeGloss = [](const Root& r) { return r.japaneseGloss.empty() ? r.englishGloss : r.japaneseGloss; };
        if (a.root.valid()) {
            e.rootLang = a.root.lang;
            e.rootForm = a.root.form;
            e.rootGloss = a.root.englishGloss;
            if (!rootKeys.count(key(a.root))) rootKeys[key(a.root)] = Root{a.root.lang, a.root.form, "", nodeGloss(a.root)};
            if (a.head.valid()) {
                if (!rootKeys.count(key(a.head)))
                    rootKeys[key(a.head)] = Root{a.head.lang, a.head.form, a.head.englishGloss, nodeGloss(a.head)};
                if (!memberOf.count(key(a.root)) && key(a.root) != key(a.head)) memberOf[key(a.root)] = key(a.head);
                e.rootParentGloss = a.head.englishGloss;
            }
        }
        if (a.root2.valid()) {
            e.root2Lang = a.root2.lang;
            e.root2Form = a.root2.form;
            e.root2Gloss = a.root2.englishGloss;
            if (!rootKeys.count(key(a.root2))) rootKeys[key(a.root2)] = Root{a.root2.lang, a.root2.form, "", nodeGloss(a.root2)};
        }
        e.note = a.note;
        entries[p.headword] = e;
    }
    // A parent whose own etymology says nothing (fun, of funny) still gets
    // an entry, with its meanings only, so that the child's chart can draw
    // it; so does one beyond the fourth generation, which no chart draws.
    std::map<std::string, EtymologyEntry> bare;
    for (const auto& [hw, e] : entries) {
        if (learningHeadwords.count(hw)) ++out.learningWordsWithEntry;
        for (const std::string& parent : {e.parent1, e.parent2}) {
            if (parent.empty() || entries.count(parent) || bare.count(parent)) continue;
            EtymologyEntry b;
            b.headword = parent;
            auto u = unusable.find(parent);
            b.wordMeanings = u != unusable.end() ? u->second : meaningsOf(StripHomographDigit(parent));
            if (auto l = learning_.find(StripHomographDigit(parent)); l != learning_.end() && l->second->headword == parent)
                b.wordMeanings = l->second->meanings;
            if (b.wordMeanings.size() > 4) b.wordMeanings.resize(4);
            bare[parent] = b;
        }
    }
    entries.merge(bare);
    // The root tree: a family per head; a node whose head is itself a member
    // of another family heads its own.
    std::map<std::string, size_t> familyOf;
    for (const auto& [k, node] : rootKeys) {
        if (memberOf.count(k) && !memberOf.count(memberOf[k])) continue;
        familyOf[k] = out.tables.families.size();
        out.tables.families.push_back(RootFamily{RootNode{node.lang, node.form, node.japaneseGloss}, {}});
    }
    for (const auto& [k, head] : memberOf) {
        if (familyOf.count(k)) continue;
        const Root& node = rootKeys[k];
        out.tables.families[familyOf.at(head)].members.push_back(
            RootMember{RootNode{node.lang, node.form, node.japaneseGloss}, {}});
    }
    // A member beyond a family's capacity heads a family of its own.
    for (size_t f = 0; f < out.tables.families.size(); ++f) {
        auto& members = out.tables.families[f].members;
        while (members.size() > static_cast<size_t>(kRootMembers)) {
            out.tables.families.push_back(RootFamily{members.back().node, {}});
            members.pop_back();
        }
    }
    for (auto& [hw, e] : entries) out.tables.entries.push_back(e);
    for (const AffixInfo& a : s_.affixes) {
        std::string origin = a.lang;
        if (!a.origins.empty()) origin += " " + Join(a.origins, ", ");
        out.tables.affixes.push_back(
            AffixRow{a.form, a.explanation, origin, a.source == "-" ? "" : "GCIDE: " + a.source});
    }
    out.capacity = FitToCapacities(out.tables);
    return out;
}

}  // namespace

std::vector<EtymologyWord> LearningWordsOfText(std::string_view plainText) {
    std::vector<EtymologyWord> out;
    const std::vector<std::string> lines = SplitLines(plainText);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = SplitFields(lines[i]);
        if (f.size() < 5) continue;
        const std::optional<int> number = TryParseInt(f[0]);
        if (!number || *number <= 0) continue;
        EtymologyWord w;
        w.headword = std::string(f[1]);
        for (size_t k = 4; k < 8 && k < f.size(); ++k) {
            std::string m(f[k]);
            if (m.empty()) continue;
            // One ASCII part-of-speech letter stands before each meaning.
            if (std::isalpha(static_cast<unsigned char>(m[0]))) {
                if (w.pos == 0) w.pos = m[0] == 's' ? 'n' : m[0];
                m.erase(0, 1);
            }
            if (!m.empty()) w.meanings.push_back(m);
        }
        out.push_back(std::move(w));
    }
    return out;
}

EtymologyBuild BuildEtymology(const EtymologySources& sources) {
    if (!sources.gcide) return {};
    Builder b(sources);
    return b.run();
}

}  // namespace veltara::content
