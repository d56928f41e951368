/*
 * Builds a map from Italian word forms to their lemmas, with a set of class bits for each lemma,
 * and spreads a frequency list's counts over those lemmas. LeafWalker reads a JSON object and
 * hands each top-level key with the strings found in its value; AddVerbs and AddFormsOfLemmas turn
 * those into calls to Add. LemmasOf looks a form up directly and falls back to stripping attached
 * pronouns when the form is unknown. CountItalianLemmas resolves every form through LemmasOf, so
 * it counts only what was added before it runs. ParseFrequencyLines reads the "<word> <count>"
 * lists it takes as input.
 */
#include "core/content/italian_lemmas.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/content/json_scanner.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

// One bit per enum value: Verb 1, Noun 2, Adjective 4, so a lemma known as both noun and adjective
// holds 6.
unsigned classBit(ItalianWordClass cls) { return 1u << static_cast<unsigned>(cls); }

// Walks a JSON object whose values nest objects, arrays, strings and plain
// scalars, handing each top-level key with every string found in its value.
class LeafWalker {
public:
    explicit LeafWalker(std::string_view s) : js_(s) {}

    // Calls each once per top-level key, in document order. On a failure, error gets the message
    // and byte position, but the keys before it have already been handed on, so their words stay
    // added.
    bool run(const std::function<void(const std::string&, const std::vector<std::string>&)>& each,
             std::string& error) {
        if (!js_.take('{')) return fail("not a JSON object", error);
        if (js_.take('}')) return true;
        while (true) {
            auto key = js_.string();
            if (!key || !js_.take(':')) return fail("bad key", error);
            std::vector<std::string> leaves;
            if (!value(leaves, 0)) return fail("bad value of \"" + *key + "\"", error);
            each(*key, leaves);
            if (js_.take(',')) continue;
            if (js_.take('}')) return true;
            return fail("object does not end with }", error);
        }
    }

private:
    bool fail(const std::string& what, std::string& error) const {
        error = what + " at byte " + std::to_string(js_.position());
        return false;
    }
    // Gathers every string value, however deeply nested, but not the keys of nested objects: those
    // are read and dropped. Nesting deeper than 16 levels fails.
    bool value(std::vector<std::string>& leaves, int depth) {
        if (depth > 16) return false;
        if (js_.peek('"')) {
            auto v = js_.string();
            if (!v) return false;
            leaves.push_back(std::move(*v));
            return true;
        }
        // Tries an object, then an array. After each element a comma means another follows, and
        // anything else must be the closing bracket.
        for (const auto& [open, close] : {std::pair{'{', '}'}, std::pair{'[', ']'}}) {
            if (!js_.take(open)) continue;
            if (js_.take(close)) return true;
            while (true) {
                if (open == '{' && (!js_.string() || !js_.take(':'))) return false;
                if (!value(leaves, depth + 1)) return false;
                if (js_.take(',')) continue;
                return js_.take(close);
            }
        }
        // true, false, null or a number.
        return js_.skipBare();
    }

    JsonScanner js_;
};

// Pronouns that follow an infinitive, gerund or imperative as one word,
// longest first so that "glielo" is not read as "lo".
constexpr std::array<std::string_view, 38> kClitics{
    "gliela", "gliele", "glieli", "glielo", "gliene", "cela", "cele", "celi", "celo", "cene",
    "mela", "mele", "meli", "melo", "mene", "sela", "sene", "tela", "tele", "teli", "telo", "tene",
    "vela", "velo", "vene", "gli", "ci", "la", "le", "li", "lo", "mi", "ne", "si", "ti", "vi",
    "ce", "me"};

}  // namespace

// Empty forms or lemmas are ignored. The lemma is also stored as a form of itself, so LemmasOf
// finds it. Classes are OR-ed, so one lemma may hold several, and the set keeps each lemma of a
// form once.
void ItalianLemmas::Add(const std::string& form, const std::string& lemma, ItalianWordClass cls) {
    if (form.empty() || lemma.empty()) return;
    lemmas_[form].insert(lemma);
    lemmas_[lemma].insert(lemma);
    lemmaClasses_[lemma] |= classBit(cls);
}

bool ItalianLemmas::AddVerbs(std::string_view json, std::string& error) {
    return LeafWalker(json).run(
        [&](const std::string& lemma, const std::vector<std::string>& forms) {
            // The key is the infinitive, which the strings inside its object need not repeat.
            Add(lemma, lemma, ItalianWordClass::Verb);
            for (const auto& f : forms) Add(f, lemma, ItalianWordClass::Verb);
        },
        error);
}

bool ItalianLemmas::AddFormsOfLemmas(std::string_view json, ItalianWordClass cls, std::string& error) {
    return LeafWalker(json).run(
        [&](const std::string& form, const std::vector<std::string>& values) {
            // Only the first string counts. A value with no string at all adds nothing for that
            // form.
            if (!values.empty()) Add(form, values.front(), cls);
        },
        error);
}

void ItalianLemmas::AddAuxiliaries() {
    static const std::array<std::string_view, 45> essere{
        "essere", "sono", "sei", "è", "siamo", "siete", "ero", "eri", "era", "eravamo", "eravate",
        "erano", "fui", "fosti", "fu", "fummo", "foste", "furono", "sarò", "sarai", "sarà", "saremo",
        "sarete", "saranno", "sarei", "saresti", "sarebbe", "saremmo", "sareste", "sarebbero", "sia",
        "siate", "siano", "fossi", "fosse", "fossimo", "fossero", "stato", "stata", "stati", "state",
        "essendo", "sii", "esser", "essendo"};
    static const std::array<std::string_view, 46> avere{
        "avere", "ho", "hai", "ha", "abbiamo", "avete", "hanno", "avevo", "avevi", "aveva", "avevamo",
        "avevate", "avevano", "ebbi", "avesti", "ebbe", "avemmo", "aveste", "ebbero", "avrò", "avrai",
        "avrà", "avremo", "avrete", "avranno", "avrei", "avresti", "avrebbe", "avremmo", "avreste",
        "avrebbero", "abbia", "abbiate", "abbiano", "avessi", "avesse", "avessimo", "avessero", "avuto",
        "avuta", "avuti", "avute", "avendo", "abbi", "aver", "avendo"};
    // A form listed twice ("essendo") adds nothing new, since lemmas are kept in sets.
    for (auto f : essere) Add(std::string(f), "essere", ItalianWordClass::Verb);
    for (auto f : avere) Add(std::string(f), "avere", ItalianWordClass::Verb);
}

bool ItalianLemmas::hasClass(std::string_view lemma, ItalianWordClass cls) const {
    auto it = lemmaClasses_.find(std::string(lemma));
    return it != lemmaClasses_.end() && (it->second & classBit(cls)) != 0;
}

// Clitics are tried in kClitics order, and the first one that yields any verb ends the search. The
// form must be at least two bytes longer than the clitic. For "farlo", "lo" gives the base "far",
// tried as "far", "fare" and "farre". For "dimmi", "mi" gives "dim", and its final m matching the
// pronoun adds "di" and "di'".
std::vector<std::string> ItalianLemmas::verbOfCliticForm(const std::string& form) const {
    std::set<std::string> out;
    for (auto clitic : kClitics) {
        if (form.size() < clitic.size() + 2 || form.compare(form.size() - clitic.size(), clitic.size(), clitic) != 0)
            continue;
        const std::string base = form.substr(0, form.size() - clitic.size());
        std::vector<std::string> tries{base};
        // The infinitive loses its final e ("farlo", "porlo"), an imperative
        // of one syllable doubles the pronoun's consonant ("dimmi", "fallo").
        tries.push_back(base + "e");
        tries.push_back(base + "re");
        if (base.size() >= 2 && base.back() == clitic.front()) {
            const std::string shortened = base.substr(0, base.size() - 1);
            tries.push_back(shortened);
            tries.push_back(shortened + "'");
        }
        // Two pronouns in a row ("darmelo" is caught by "melo"; "andarcene"
        // by "cene"); one more pass covers "dirglielo".
        for (const auto& t : tries) {
            // Only lemmas marked as verbs are kept, so a noun or adjective spelled like the base
            // is never returned.
            auto it = lemmas_.find(t);
            if (it == lemmas_.end()) continue;
            for (const auto& l : it->second)
                if (IsVerb(l)) out.insert(l);
        }
        if (!out.empty()) break;
    }
    return {out.begin(), out.end()};
}

// A known form is never reduced further, even if it ends in a pronoun.
std::vector<std::string> ItalianLemmas::LemmasOf(std::string_view form) const {
    const std::string f(form);
    if (auto it = lemmas_.find(f); it != lemmas_.end()) return {it->second.begin(), it->second.end()};
    return verbOfCliticForm(f);
}

std::vector<LemmaCount> CountItalianLemmas(const std::vector<WordCount>& forms, const ItalianLemmas& lemmas,
                                           const std::function<bool(const std::string&)>& isHeadword) {
    struct Form {
        std::string word;
        std::vector<std::string> lemmas;
        double count;
        bool selfHeadword;
    };
    std::vector<Form> resolved;
    resolved.reserve(forms.size());
    std::map<std::string, double> unambiguous;
    std::map<std::string, size_t> firstRank;
    // The first pass gives each form its lemmas and sums, per lemma, the counts of the forms that
    // have only that lemma. firstRank keeps the earliest rank, because emplace does not overwrite.
    for (size_t rank = 0; rank < forms.size(); ++rank) {
        const std::string& w = forms[rank].word;
        Form f{w, lemmas.LemmasOf(w), static_cast<double>(forms[rank].count), false};
        const bool headword = isHeadword && isHeadword(w);
        // The headword is added to the form's own lemmas and the list is sorted again. A form that
        // is neither known nor a headword has no lemmas, and the second pass adds nothing for it.
        if (headword && std::find(f.lemmas.begin(), f.lemmas.end(), w) == f.lemmas.end()) {
            f.lemmas.push_back(w);
            std::sort(f.lemmas.begin(), f.lemmas.end());
        }
        f.selfHeadword = headword;
        if (f.lemmas.size() == 1) unambiguous[f.lemmas.front()] += f.count;
        for (const auto& l : f.lemmas) firstRank.emplace(l, rank);
        resolved.push_back(std::move(f));
    }
    std::map<std::string, double> totals;
    for (const Form& f : resolved) {
        if (f.lemmas.size() == 1) {
            totals[f.lemmas.front()] += f.count;
            continue;
        }
        std::vector<double> weights;
        double sum = 0;
        for (const auto& l : f.lemmas) {
            // The +1 keeps the sum above zero and gives a lemma with no unambiguous forms a small
            // share. Example: "era", count 100, with essere at 5000 and era at 9 gives weights
            // 5001 and 10, so the noun gets about 0.2.
            double w = unambiguous[l] + 1;
            // The headword spelled exactly as the form: a word of its own.
            if (f.selfHeadword && l == f.word)
                w = std::max(w, f.count / 2);
            weights.push_back(w);
            sum += w;
        }
        for (size_t i = 0; i < f.lemmas.size(); ++i) totals[f.lemmas[i]] += f.count * weights[i] / sum;
    }
    std::vector<LemmaCount> out;
    out.reserve(totals.size());
    // Every lemma in totals was recorded in firstRank in the first pass, so this lookup never
    // inserts a new entry.
    for (const auto& [lemma, count] : totals) out.push_back({lemma, count, firstRank[lemma]});
    // Ties go to the lemma whose form came earlier in the list.
    std::sort(out.begin(), out.end(), [](const LemmaCount& a, const LemmaCount& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.firstRank < b.firstRank;
    });
    return out;
}

std::optional<std::vector<WordCount>> ParseFrequencyLines(std::string_view text, std::string& error) {
    std::vector<WordCount> out;
    size_t lineNo = 0;
    for (const auto& line : SplitLines(text)) {
        ++lineNo;
        const std::string t = Trim(line);
        if (t.empty()) continue;
        // The split is at the last space, so the word part may itself contain spaces.
        const size_t space = t.rfind(' ');
        if (space == std::string::npos || space == 0) {
            error = "frequency line " + std::to_string(lineNo) + " is not \"<word> <count>\"";
            return std::nullopt;
        }
        int64_t n = 0;
        for (size_t i = space + 1; i < t.size(); ++i) {
            // Only digits are accepted, so there is no sign. Values above (INT64_MAX - 9) / 10 are
            // refused before multiplying, so n never overflows. The reported line number is
            // 1-based and includes blank lines.
            if (t[i] < '0' || t[i] > '9' || n > (INT64_MAX - 9) / 10) {
                error = "frequency line " + std::to_string(lineNo) + " has no count";
                return std::nullopt;
            }
            n = n * 10 + (t[i] - '0');
        }
        out.push_back({Trim(t.substr(0, space)), n});
    }
    return out;
}

}  // namespace veltara::content
