/*
 * Builds a word-to-noun map from Morph-it!'s words.json and mends some known errors in it. It also
 * derives the plurals the rules would give, builds the Japanese gender and plural label, and
 * parses the reviewed noun table and the core word list. AddMorphIt walks the top-level object
 * with JsonScanner and hands each value to readNoun. ItalianNounLabel calls RegularItalianPlurals
 * to decide whether a plural needs showing. Both text parsers stop at the first bad line and name
 * it in error.
 */
#include "core/content/italian_nouns.h"

#include <algorithm>
#include <set>

#include "core/content/json_scanner.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool endsWith(std::u32string_view s, std::u32string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The lists spell "città" with one precomposed letter; a row typed with a
// combining accent would silently match no word.
bool hasCombiningAccent(std::string_view word) {
    // Decodes to code points so that any letter from U+0300 to U+036F, the combining diacritics
    // block, is caught wherever it sits in the word.
    for (char32_t c : DecodeUtf8(word))
        if (c >= 0x0300 && c <= 0x036F) return true;
    return false;
}

// One noun of words.json: {"G": "M", "P": "mani", "S": null}.
bool readNoun(JsonScanner& js, std::string& gender, std::optional<std::string>& plural, bool& singularNull) {
    if (!js.take('{')) return false;
    if (js.take('}')) return true;
    while (true) {
        auto key = js.string();
        if (!key || !js.take(':')) return false;
        std::optional<std::string> value;
        if (js.peek('"')) {
            value = js.string();
            if (!value) return false;
        } else if (!js.skipBare()) {
            return false;
        }
        if (*key == "G" && value) gender = *value;
        if (*key == "P") plural = value;
        if (*key == "S" && !value) singularNull = true;
        if (js.take(',')) continue;
        return js.take('}');
    }
}

}  // namespace

// Words added before a malformed entry stay in the map when this returns false. error then reads
// like "bad key at byte 1234".
bool ItalianNouns::AddMorphIt(std::string_view json, std::string& error) {
    JsonScanner js(json);
    auto fail = [&](const std::string& what) {
        error = what + " at byte " + std::to_string(js.position());
        return false;
    };
    if (!js.take('{')) return fail("not a JSON object");
    // An empty object succeeds and adds nothing.
    if (js.take('}')) return true;
    while (true) {
        auto word = js.string();
        if (!word || !js.take(':')) return fail("bad key");
        std::string gender;
        std::optional<std::string> plural;
        bool singularNull = false;
        if (!readNoun(js, gender, plural, singularNull)) return fail("bad value of \"" + *word + "\"");
        // Entries whose G is missing or is neither M nor F are parsed, so the scan can go on, but
        // are not stored.
        if (gender == "M" || gender == "F") {
            ItalianNoun n;
            n.gender = gender == "M" ? NounGender::Masculine : NounGender::Feminine;
            n.plural = plural.value_or("");
            // A form listed without a singular is a plural noun of its own
            // (nozze, terme).
            n.pluralOnly = singularNull && !n.plural.empty();
            // Worked example: w "film" and p "films" make p equal w + "s", so the plural becomes
            // "film". For "principio" and "principii", w minus its last letter is "principi", and
            // that plus "i" gives "principii", so the plural is stored as "principi".
            const std::u32string w = DecodeUtf8(*word), p = DecodeUtf8(n.plural);
            // Foreign words do not change in Italian: il film, i film.
            if (p == w + U"s" || p == w + U"es") n.plural = *word;
            // principio: principii is the old spelling of principi.
            if (endsWith(w, U"io") && p == w.substr(0, w.size() - 1) + U"i")
                n.plural = EncodeUtf8(w.substr(0, w.size() - 1));
            // Every noun in -zione or -sione is feminine; where Morph-it!
            // has the word twice, the list keeps the masculine (azione).
            if (endsWith(w, U"zione") || endsWith(w, U"sione")) n.gender = NounGender::Feminine;
            // la vista, la pista are things; the -ista persons are listed
            // under the masculine, and serve both sexes.
            if (endsWith(w, U"ista") && n.gender == NounGender::Masculine) n.gender = NounGender::Common;
            // A word that appears again later overwrites the earlier entry.
            nouns_[*word] = std::move(n);
        }
        if (js.take(',')) continue;
        if (js.take('}')) return true;
        return fail("object does not end with }");
    }
}

// Returns null for a word not in the map. The lookup is exact, with no folding of case or accents.
const ItalianNoun* ItalianNouns::Find(std::string_view word) const {
    auto it = nouns_.find(std::string(word));
    return it == nouns_.end() ? nullptr : &it->second;
}

// Works on code points, so an accented letter counts as one. A word shorter than two letters gets
// no plural.
std::vector<std::string> RegularItalianPlurals(std::string_view word, NounGender gender) {
    const std::u32string w = DecodeUtf8(word);
    if (w.size() < 2) return {};
    const std::u32string stem = w.substr(0, w.size() - 1);
    const std::u32string stem2 = w.substr(0, w.size() - 2);
    std::vector<std::u32string> out;
    const char32_t last = w.back();
    // A final -e becomes -i whatever the gender.
    if (last == U'e') {
        out.push_back(stem + U"i");
    } else if (last == U'o' && gender != NounGender::Feminine) {
        // amico gives "amichi" here, so its real plural amici is not regular, and the label shows
        // "-ci".
        if (endsWith(w, U"co")) out.push_back(stem2 + U"chi");
        else if (endsWith(w, U"go")) out.push_back(stem2 + U"ghi");
        else if (endsWith(w, U"io")) out.push_back(stem);
        else out.push_back(stem + U"i");
    } else if (last == U'a' && gender != NounGender::Masculine) {
        // A masculine in -a skips this branch and gets nothing. A Common noun in -o already took
        // the -o branch above, because only Feminine is excluded there.
        if (endsWith(w, U"ca")) out.push_back(stem2 + U"che");
        else if (endsWith(w, U"ga")) out.push_back(stem2 + U"ghe");
        else if (endsWith(w, U"cia") || endsWith(w, U"gia")) {
            // camicia yields both camice and camicie, in that order.
            out.push_back(stem2 + U"e");
            out.push_back(stem + U"e");
        } else {
            out.push_back(stem + U"e");
        }
        // il/la collega: colleghi, colleghe.
        if (gender == NounGender::Common) {
            // collega, Common, first gets "colleghe" above, then "colleghi" here.
            if (endsWith(w, U"ca") || endsWith(w, U"ga")) out.push_back(stem2 + (w[w.size() - 2] == U'c' ? U"chi" : U"ghi"));
            else out.push_back(stem + U"i");
        }
    }
    std::vector<std::string> plurals;
    for (const auto& p : out) plurals.push_back(EncodeUtf8(p));
    return plurals;
}

// A noun with no plural gets the gender alone. Worked example: uomo/uomini share "uom", so shared
// is 3 and w has size 4, giving "-ini". amico/amici share "amic", and the c before the ending
// moves into it, giving "-ci". moglie/mogli share all five letters of p, so the whole form is
// shown. uovo/uova gives "-a（女）".
std::string ItalianNounLabel(std::string_view word, const ItalianNoun& noun) {
    std::string label = noun.gender == NounGender::Masculine ? "〔男"
                        : noun.gender == NounGender::Feminine ? "〔女"
                                                              : "〔男女";
    if (noun.pluralOnly || noun.plural.empty()) return label + "〕";
    if (noun.plural == word) return label + "・複同形〕";
    const auto regular = RegularItalianPlurals(word, noun.gender);
    if (std::find(regular.begin(), regular.end(), noun.plural) != regular.end()) return label + "〕";
    const std::u32string w = DecodeUtf8(word), p = DecodeUtf8(noun.plural);
    size_t shared = 0;
    while (shared < w.size() && shared < p.size() && w[shared] == p[shared]) ++shared;
    std::string form;
    // The ending replaces the singular's last letter; a c or g before it
    // goes with the ending, since the plural changes its sound (amico: -ci).
    if (shared + 1 == w.size() && shared < p.size()) {
        size_t from = shared;
        if (from > 0 && (w[from - 1] == U'c' || w[from - 1] == U'g')) --from;
        form = "-" + EncodeUtf8(p.substr(from));
    } else {
        form = noun.plural;
    }
    // p is not empty here, since an empty plural returned earlier, so back() is valid.
    const bool feminineAsPlural = noun.gender == NounGender::Masculine && (p.back() == U'a' || p.back() == U'e');
    return label + "・複 " + form + (feminineAsPlural ? "（女）" : "") + "〕";
}

// Line numbers count every line, blank and comment lines included. Only a "#" in the first column
// starts a comment.
std::optional<std::vector<ItalianNounRow>> ParseItalianNounRows(std::string_view text, std::string& error) {
    std::vector<ItalianNounRow> out;
    std::set<std::string> seen;
    size_t lineNo = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNo;
        if (Trim(line).empty() || line.front() == '#') continue;
        const auto bad = [&](const std::string& why) {
            error = "noun line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        const auto f = Split(line, "\t");
        // Split keeps empty fields, so a row with an extra or missing tab fails here.
        if (f.size() != 4) return bad("needs word, gender, plural and reason");
        ItalianNounRow r;
        r.word = Trim(f[0]);
        const std::string gender = Trim(f[1]), plural = Trim(f[2]);
        r.reason = Trim(f[3]);
        if (r.word.empty() || plural.empty() || r.reason.empty()) return bad("needs word, gender, plural and reason");
        if (hasCombiningAccent(r.word) || hasCombiningAccent(plural))
            return bad(r.word + " has a combining accent; write the accented letter");
        if (gender == "m") r.noun.gender = NounGender::Masculine;
        else if (gender == "f") r.noun.gender = NounGender::Feminine;
        else if (gender == "mf") r.noun.gender = NounGender::Common;
        else return bad("gender is m, f or mf, not \"" + gender + "\"");
        // "-" leaves the plural empty, which the label shows as no plural.
        if (plural == "=") r.noun.plural = r.word;
        else if (plural == "pl") r.noun.pluralOnly = true;
        else if (plural != "-") r.noun.plural = plural;
        // A split word's plural is its own form, not the digit-marked one.
        if (plural == "=" && !r.word.empty() && r.word.back() >= '1' && r.word.back() <= '9') r.noun.plural.pop_back();
        // Duplicates are checked on the word with its digit, so "moto1" and "moto2" may both
        // appear.
        if (!seen.insert(r.word).second) return bad(r.word + " is reviewed twice");
        out.push_back(std::move(r));
    }
    return out;
}

// Unlike the noun table, the line is trimmed before the "#" test, so an indented comment is
// skipped.
std::optional<std::vector<std::string>> ParseItalianCore(std::string_view text, std::string& error) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    size_t lineNo = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNo;
        const std::string w = Trim(line);
        if (w.empty() || w.front() == '#') continue;
        // A tab, a combining accent, or a word seen earlier all stop the parse with the same
        // message quoting the word.
        if (w.find('\t') != std::string::npos || hasCombiningAccent(w) || !seen.insert(w).second) {
            error = "core line " + std::to_string(lineNo) + ": \"" + w + "\" is not one new word";
            return std::nullopt;
        }
        out.push_back(w);
    }
    return out;
}

}  // namespace veltara::content
