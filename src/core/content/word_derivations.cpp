#include "core/content/word_derivations.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/content/gcide_etymology.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct SuffixRule {
    const char* suffix;
    std::set<std::string> basePos;
    bool agent = false;
    bool adjective = false;
};

// Suffixes, with the parts of speech of the words they attach to where that
// tells a derivation from a chance spelling ("cavity" is no "-ity" of the
// noun "cave"; "-er" names the doer of a verb); longer endings first, so that
// "-ation" is tried before "-ion".
const std::vector<SuffixRule>& suffixRules() {
    static const std::vector<SuffixRule> rules{
        {"ness", {"adj", "n", "v"}},
        {"dom", {"n", "adj"}},
        {"ment", {}},
        {"ship", {}},
        {"hood", {}},
        {"less", {}},
        {"ful", {}},
        {"ly", {}},
        {"ation", {}},
        {"ition", {}},
        {"ion", {}},
        {"ility", {"adj"}},
        {"ity", {"adj"}},
        {"able", {}},
        {"ible", {}},
        {"ical", {}},
        {"al", {}},
        {"ize", {}},
        {"ist", {}},
        {"ism", {}},
        {"ous", {}},
        {"ive", {}},
        {"ance", {}},
        {"ence", {}},
        {"ant", {"v"}},
        {"ent", {"v"}},
        {"ee", {"v"}},
        {"ish", {}},
        {"ess", {"n"}},
        {"ian", {"n"}},
        {"ty", {"adj"}},
        {"th", {"adj", "v", "n"}},
        {"en", {"n", "adj"}},
        {"ry", {"n", "v"}},
        {"er", {"v"}, true},
        {"or", {"v"}, true},
        {"ing", {"v"}},
        {"ed", {"v"}},
        {"y", {"n"}, false, true},
    };
    return rules;
}

struct PrefixRule {
    const char* prefix;
    std::set<std::string> basePos;
};

const std::vector<PrefixRule>& prefixRules() {
    static const std::vector<PrefixRule> rules{
        {"non", {"n", "adj"}}, {"mis", {"v", "n"}},        {"dis", {"v", "n", "adj"}}, {"un", {"adj", "v", "n"}},
        {"in", {"adj", "n"}},  {"im", {"adj", "n"}},       {"il", {"adj", "n"}},       {"ir", {"adj", "n"}},
        {"re", {"v", "n"}},
    };
    return rules;
}

// The learned alternations of a suffix: the base is not the word less its
// ending ("decision" -> "decide", "ability" -> "able").
std::vector<std::string> learnedBases(const std::string& w, const std::string& suffix) {
    std::vector<std::string> out;
    auto cut = [&](size_t n) { return w.substr(0, w.size() - n); };
    if (suffix == "ility") out.push_back(cut(5) + "le");
    if (suffix == "ance") out.push_back(cut(4) + "ant");
    if (suffix == "ence") out.push_back(cut(4) + "ent");
    if (suffix == "ly" && w.size() > 4) {
        const char c = w[w.size() - 3];
        if (!isVowel(c) && c != 'l' && c != 'r') out.push_back(cut(1) + "e");  // simply -> simple
    }
    if (suffix == "ation" && endsWith(w, "ication")) out.push_back(cut(7) + "y");  // application -> apply
    if (suffix == "ical") out.push_back(cut(4) + "y");                               // biological -> biology
    if (suffix == "ion") {
        if (endsWith(w, "ssion")) out.push_back(cut(5) + "t");  // admission -> admit
        if (endsWith(w, "sion")) {                              // decision -> decide, extension -> extend
            out.push_back(cut(4) + "de");
            out.push_back(cut(4) + "d");
        }
        if (endsWith(w, "ction") && w.size() > 6) out.push_back(cut(4) + "e");  // production -> produce
        if (endsWith(w, "ption")) {                                             // description, reception
            out.push_back(cut(5) + "be");
            out.push_back(cut(5) + "ive");
        }
    }
    if (suffix == "ition") out.push_back(cut(5) + "ize");  // recognition -> recognize
    if (suffix == "ion" && endsWith(w, "ntion")) out.push_back(cut(4) + "d");  // intention -> intend
    if (suffix == "ical") out.push_back(cut(2) + "s");                          // political -> politics
    if (suffix == "ous" && endsWith(w, "ious")) out.push_back(cut(3) + "on");   // religious -> religion
    if (suffix == "al" && endsWith(w, "cial")) out.push_back(cut(3) + "e");     // financial -> finance
    if (suffix == "ess") {                                                      // waitress, actress
        out.push_back(cut(4) + "er");
        out.push_back(cut(4) + "or");
    }
    // truth -> true, width -> wide: the join is inside one syllable.
    if (suffix == "th") out.push_back(cut(2) + "e");
    return out;
}

// The lower-case words of a text.
std::set<std::string> wordsOf(std::string_view text) {
    std::set<std::string> out;
    std::string token;
    for (size_t k = 0; k <= text.size(); ++k) {
        const char c = k < text.size() ? text[k] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            token += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!token.empty()) {
            out.insert(token);
            token.clear();
        }
    }
    return out;
}

// The syllable breaks of a GCIDE headword as written ("Hap"pi*ness" -> 3, 5),
// when its letters spell word.
std::optional<std::vector<size_t>> breaksOf(std::string_view written, const std::string& word) {
    std::string letters;
    std::vector<size_t> breaks;
    for (char c : written) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c == '"' || c == '*' || c == '`' || c == '\'' || c == '-' || c == ' ') {
            if (!letters.empty()) breaks.push_back(letters.size());
        } else {
            return std::nullopt;  // markup the comparison cannot follow
        }
    }
    if (letters != word) return std::nullopt;
    return breaks;
}

std::string partOfSpeech(const std::string& gcidePos) {
    if (gcidePos.rfind("adv", 0) == 0) return "adv";
    if (gcidePos.rfind("n.", 0) == 0 || gcidePos == "n") return "n";
    if (gcidePos.rfind("a.", 0) == 0 || gcidePos.rfind("p. a.", 0) == 0 || gcidePos == "a") return "adj";
    if (gcidePos.rfind("v.", 0) == 0) return "v";
    return {};
}

}  // namespace

std::vector<AffixCandidate> AffixCandidates(std::string_view word) {
    const std::string w(word);
    std::vector<AffixCandidate> out;
    std::set<std::string> seen;
    auto add = [&](AffixCandidate c) {
        if (c.base.size() < 3 || c.base == w || !seen.insert(c.base).second) return;
        out.push_back(std::move(c));
    };
    for (const SuffixRule& r : suffixRules()) {
        const std::string suffix = r.suffix;
        // (a learned base may be longer than what is left: "ab|ility" -> "able";
        // a plain one needs three letters: not "one" in "only", "fee" in "feed")
        if (w.size() < suffix.size() + 2 || !endsWith(w, suffix)) continue;
        const bool plainAllowed = w.size() >= suffix.size() + 3;
        const std::string stem = w.substr(0, w.size() - suffix.size());
        auto make = [&](std::string base, size_t join, bool doubled, bool plain) {
            AffixCandidate c;
            c.base = std::move(base);
            c.affix = suffix;
            c.join = join;
            c.doubled = doubled;
            c.plain = plain;
            c.basePos = r.basePos;
            c.agent = r.agent;
            c.adjective = r.adjective;
            return c;
        };
        // existence -> exist before existent; production -> produce before product.
        const bool plainFirst = (suffix == "ance" || suffix == "ence") && plainAllowed;
        if (plainFirst) add(make(stem, stem.size(), false, true));
        for (const std::string& b : learnedBases(w, suffix)) add(make(b, stem.size(), false, false));
        if (!plainAllowed) continue;
        add(make(stem, stem.size(), false, true));
        // basically -> basic (after accidentally -> accidental)
        if (suffix == "ly" && endsWith(w, "ally")) add(make(w.substr(0, w.size() - 4), w.size() - 4, false, true));
        add(make(stem + "e", stem.size(), false, true));
        if (stem.back() == 'i') add(make(stem.substr(0, stem.size() - 1) + "y", stem.size(), false, true));
        // running -> run: only before a suffix that starts with a vowel.
        if (isVowel(suffix[0]) || suffix == "y") {
            const char last = stem.back();
            if (stem.size() >= 3 && last == stem[stem.size() - 2] && !isVowel(last))
                add(make(stem.substr(0, stem.size() - 1), stem.size(), true, true));
        }
    }
    for (const PrefixRule& r : prefixRules()) {
        const std::string prefix = r.prefix;
        if (w.size() < prefix.size() + 4 || w.compare(0, prefix.size(), prefix) != 0) continue;
        AffixCandidate c;
        c.base = w.substr(prefix.size());
        c.affix = prefix;
        c.prefix = true;
        c.join = prefix.size();
        c.basePos = r.basePos;
        add(std::move(c));
    }
    return out;
}

std::set<std::string> RegularForms(const std::string& word) {
    std::set<std::string> out{word, word + "s", word + "es", word + "ed", word + "ing"};
    if (word.empty()) return out;
    const char last = word.back();
    if (last == 'e') {
        out.insert(word + "d");
        out.insert(word.substr(0, word.size() - 1) + "ing");
    }
    if (last == 'y' && word.size() > 1 && !isVowel(word[word.size() - 2])) {
        out.insert(word.substr(0, word.size() - 1) + "ies");
        out.insert(word.substr(0, word.size() - 1) + "ied");
    }
    if (word.size() >= 3 && !isVowel(last) && isVowel(word[word.size() - 2]) && !isVowel(word[word.size() - 3])) {
        out.insert(word + last + "ed");
        out.insert(word + last + "ing");
    }
    return out;
}

SenseShare MeaningsShareSense(const std::set<std::string>& a, const std::set<std::string>& b) {
    static const std::u32string generic = U"的性者人化不無非事物家手方子一大小中気出上下";
    auto katakana = [](char32_t c) { return c >= 0x30A0 && c <= 0x30FF; };
    auto specific = [&](char32_t c) { return IsKanji(c) && generic.find(c) == std::u32string::npos; };
    // Pairs of characters holding a specific kanji (決定, 幸せ), and the kanji.
    auto pieces = [&](const std::set<std::string>& glosses, std::set<std::u32string>& pairs, std::set<char32_t>& kanji) {
        for (const auto& g : glosses) {
            const std::u32string u = DecodeUtf8(g);
            for (size_t i = 0; i < u.size(); ++i) {
                if (specific(u[i])) kanji.insert(u[i]);
                if (i + 1 < u.size() && (specific(u[i]) || specific(u[i + 1])) && !katakana(u[i]) &&
                    !katakana(u[i + 1]))
                    pairs.insert(u.substr(i, 2));
            }
        }
    };
    std::set<std::u32string> pairsA, pairsB;
    std::set<char32_t> kanjiA, kanjiB;
    pieces(a, pairsA, kanjiA);
    pieces(b, pairsB, kanjiB);
    for (const auto& p : pairsA)
        if (pairsB.count(p)) return SenseShare::Word;
    auto kanaStemInside = [&](const std::set<std::string>& from, const std::set<std::string>& in) {
        for (const auto& g : from) {
            const std::u32string s = DecodeUtf8(g);
            if (s.size() < 3 || std::any_of(s.begin(), s.end(), katakana)) continue;
            const std::string stem = EncodeUtf8(s.substr(0, s.size() - 1));
            for (const auto& other : in) {
                const std::u32string o = DecodeUtf8(other);
                if (std::any_of(o.begin(), o.end(), katakana)) continue;
                if (other.find(stem) != std::string::npos) return true;
            }
        }
        return false;
    };
    if (kanaStemInside(a, b) || kanaStemInside(b, a)) return SenseShare::Word;
    for (char32_t c : kanjiA)
        if (kanjiB.count(c)) return SenseShare::Kanji;
    return SenseShare::None;
}

GcideDerivations::GcideDerivations(const DictdDictionary& gcide) : gcide_(gcide) {
    const auto& entries = gcide_.entries();
    for (size_t i = 0; i < entries.size(); ++i) byWord_[lower(entries[i].headword)].push_back(i);
}

const std::vector<GcideDerivations::Article>& GcideDerivations::articles(const std::string& word) const {
    if (auto it = parsed_.find(word); it != parsed_.end()) return it->second;
    std::vector<Article> out;
    if (auto it = byWord_.find(word); it != byWord_.end()) {
        for (size_t index : it->second) {
            const std::string_view raw = gcide_.article(gcide_.entries()[index]);
            Article a;
            // The head's written forms: "Rebuild \Re*build"\, Re-build \Re-build"\".
            const size_t headEnd = std::min(raw.find("\n\n"), std::min<size_t>(raw.size(), 400));
            bool spelled = false;
            for (size_t open = raw.find('\\'); open < headEnd; open = raw.find('\\', open + 1)) {
                const size_t close = raw.find('\\', open + 1);
                if (close == std::string_view::npos || close > headEnd) break;
                if (auto b = breaksOf(raw.substr(open + 1, close - open - 1), word)) {
                    a.breaks = *b;
                    spelled = true;
                    break;
                }
                open = close;
            }
            // The index also leads to articles that only mention the word
            // ("dirty" to "Colorless").
            if (!spelled) continue;
            // Webster's articles mark the syllables of every word of two or
            // more (a word without a mark has one); WordNet's mark none.
            a.webster = raw.find("[WordNet") == std::string_view::npos;
            const GcideArticle parsed = ParseGcideArticle(raw);
            a.pos = partOfSpeech(parsed.pos);
            const GcideEtymology ety = ParseGcideEtymology(parsed.etymology);
            for (const auto& f : ety.fromWords) a.named.insert(lower(f));
            for (const auto& p : ety.formula) {
                std::string form = lower(p.form);
                std::erase(form, '-');
                if (p.english || p.tag.empty()) a.named.insert(form);
            }
            for (const auto& s : ety.seeWords) a.see.insert(lower(s));
            a.etymology = lower(parsed.etymology);
            // The words of the first definition in use: after the head (the
            // headword line, inflections, etymology, source notes), without
            // quotations, which are indented further, and passing over senses
            // marked obsolete or rare ("Department: Act of departing. [Obs.]").
            a.length = raw.size();
            int depth = 0;
            bool inDefinition = false;
            std::string sense;
            auto finishSense = [&]() {
                const bool dated = sense.find("[Obs") != std::string::npos || sense.find("[R.]") != std::string::npos ||
                                   sense.find("[Archaic") != std::string::npos;
                if (!dated) a.definitionWords = wordsOf(sense);
                sense.clear();
                return !dated && !a.definitionWords.empty();
            };
            bool done = false;
            for (size_t lineStart = 0; lineStart < raw.size() && !done;) {
                const size_t lineEnd = std::min(raw.find('\n', lineStart), raw.size());
                const std::string_view line = raw.substr(lineStart, lineEnd - lineStart);
                const size_t indent = line.find_first_not_of(' ');
                if (!inDefinition && lineStart > 0 && depth == 0 && indent != std::string_view::npos &&
                    line[indent] != '[' && line[indent] != '(')
                    inDefinition = true;
                if (inDefinition && indent != std::string_view::npos && indent < 12) {
                    // A numbered sense starts: the one before is complete.
                    const bool numbered = std::isdigit(static_cast<unsigned char>(line[indent])) &&
                                          line.find('.', indent) == line.find_first_not_of("0123456789", indent);
                    if (numbered && !sense.empty() && finishSense()) done = true;
                    // An author ("To write again. --Young.") or a run-on entry ends the text.
                    if (!done && sense.size() < 300) sense += " " + std::string(line.substr(0, line.find("--")));
                }
                for (char c : line) depth += c == '[' ? 1 : c == ']' ? -1 : 0;
                if (depth < 0) depth = 0;
                lineStart = lineEnd + 1;
            }
            if (!done && !sense.empty()) finishSense();
            // Run-on entries: "-- {Sud"den*ly}, adv.", "-- Quick"ly, adv."
            for (size_t at = raw.find("--"); at != std::string_view::npos; at = raw.find("--", at + 2)) {
                size_t k = at + 2;
                while (k < raw.size() && (raw[k] == ' ' || raw[k] == '{' || raw[k] == '\n')) ++k;
                std::string written;
                while (k < raw.size() && (std::isalpha(static_cast<unsigned char>(raw[k])) || raw[k] == '"' ||
                                          raw[k] == '*' || raw[k] == '`'))
                    written += raw[k++];
                if (written.find_first_of("\"*") == std::string::npos) continue;
                std::string letters;
                for (char c : written)
                    if (std::isalpha(static_cast<unsigned char>(c)))
                        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                a.runOns.insert(letters);
            }
            // A verb's own forms in its head: "[imp. & p. p. {Planned}; p. pr.
            // & vb. n. {Planning}.]" (GCIDE has no article for most of them).
            const std::string_view head = raw.substr(0, std::min<size_t>(raw.size(), 400));
            for (size_t open = head.find('['); open != std::string_view::npos; open = head.find('[', open + 1)) {
                // (the bracket may hold markup brackets: "{Lacked} (l[a^]kt)")
                size_t close = open + 1;
                for (int depth = 1; close < head.size(); ++close) {
                    depth += head[close] == '[' ? 1 : head[close] == ']' ? -1 : 0;
                    if (depth == 0) break;
                }
                if (close >= head.size()) break;
                const std::string_view inner = head.substr(open + 1, close - open - 1);
                if (inner.find("imp.") == std::string_view::npos && inner.find("p. pr.") == std::string_view::npos)
                    continue;
                for (size_t b = inner.find('{'); b != std::string_view::npos; b = inner.find('{', b + 1)) {
                    const size_t e = inner.find('}', b);
                    if (e == std::string_view::npos) break;
                    a.forms.insert(lower(inner.substr(b + 1, e - b - 1)));
                }
            }
            out.push_back(std::move(a));
        }
    }
    return parsed_.emplace(word, std::move(out)).first->second;
}

bool GcideDerivations::hasPos(const std::string& word, const std::string& pos) const {
    const auto& all = articles(word);
    return std::any_of(all.begin(), all.end(), [&](const Article& a) { return a.pos == pos; });
}

DerivationFinding GcideDerivations::examine(const std::string& word, const AffixCandidate& c,
                                            const std::string& pos) const {
    DerivationFinding f;
    const auto& all = articles(word);
    f.known = !all.empty();
    std::vector<const Article*> chosen;
    for (const Article& a : all)
        if (a.pos == pos) chosen.push_back(&a);
    if (chosen.empty())
        for (const Article& a : all) chosen.push_back(&a);
    // What the etymology and the definition say is read in the main article
    // of that part of speech, the longest ("Letter" the epistle, not
    // "Letter", one who lets, made from "let").
    if (!chosen.empty()) {
        const Article* main = *std::max_element(chosen.begin(), chosen.end(), [](const Article* x, const Article* y) {
            return x->length < y->length;
        });
        // "[1st pref. un- + load.]" (not "re- + signare")
        f.named = main->named.count(c.base) > 0;
        const std::string formula = c.affix + "- + " + c.base;
        for (size_t at = main->etymology.find(formula); c.prefix && at != std::string::npos;
             at = main->etymology.find(formula, at + 1)) {
            const size_t end = at + formula.size();
            if (end == main->etymology.size() || !std::isalpha(static_cast<unsigned char>(main->etymology[end])))
                f.named = true;
        }
        f.seeAlso = main->see.count(c.base) > 0;
        for (const auto& form : RegularForms(c.base)) f.defined = f.defined || main->definitionWords.count(form) > 0;
        for (const char* n : {"not", "fail", "cease", "lack", "without"})
            f.negated = f.negated || main->definitionWords.count(n) > 0;
        f.again = main->definitionWords.count("again") > 0;
        f.back = main->definitionWords.count("back") > 0;
        f.agentive = main->definitionWords.count("who") > 0 || main->definitionWords.count("whose") > 0 ||
                     main->definitionWords.count("which") > 0;
    }
    // A break one letter early moves a single consonant into the suffix's
    // syllable ("Ac`ci*den"tal"); between two like letters ("Stal"lion")
    // it is no join of base and suffix.
    // Latin verbs in -ss keep their syllable break: "Con*fes"sion" (but
    // "Pas"sive" is no "pass|ive").
    const bool singleConsonant =
        c.join >= 2 && c.join <= c.base.size() &&
        (c.base[c.join - 1] != c.base[c.join - 2] || (c.base[c.join - 1] == 's' && c.base.size() >= 6));
    for (const Article* a : chosen) {
        f.syllabified = f.syllabified || a->webster;
        for (size_t b : a->breaks) {
            if (b == c.join || (c.doubled && b + 1 == c.join)) f.exactFit = true;
            if (b + 1 == c.join && !c.doubled && singleConsonant) f.looseFit = true;
        }
    }
    if (!f.named)
        for (const Article& a : articles(c.base)) {
            f.named = f.named || a.runOns.count(word) > 0;
            f.inflection = f.inflection || a.forms.count(word) > 0;
        }
    return f;
}

}  // namespace veltara::content
