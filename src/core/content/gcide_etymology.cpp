/*
 * Turns raw GCIDE article text into structured etymologies. UndoGcideMarkup replaces bracketed
 * character markup with UTF-8 letters and collapses whitespace. ParseGcideArticle reads the head
 * of an article: the headword before the first backslash, the part of speech after the
 * pronunciation, and the first word bracket that is not an inflection note as the etymology; the
 * text after the brackets becomes the body. ParseGcideEtymology takes that etymology text, removes
 * parenthesised asides, and splits it into ';' clauses: " + " clauses become the formula, and the
 * first other clause gives the chain of older forms. Parsing state lives only in locals and
 * function-level static tables.
 */
#include "core/content/gcide_etymology.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

// A shorter s simply compares unequal, because substr clamps to the string's length.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view x) {
    return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}

// Named characters: [eth] and [thorn] in Old English forms, [imac] in
// pronunciations, [root] before an Indo-European root number.
const std::map<std::string, std::string>& entities() {
    // Built once on first use. accented() uses it for conversion, and markupLength() uses it to
    // recognise named brackets.
    static const std::map<std::string, std::string> names{
        {"eth", "ð"}, {"thorn", "þ"}, {"yogh", "ȝ"}, {"imac", "ī"}, {"add", "ä"}, {"udd", "ü"}, {"aum", "ā"},
        {"asl", "a"}, {"deg", "°"}, {"root", "√"}, {"sect", "§"}, {"pounds", "£"}, {"dsdot", "ḍ"}, {"bar", "|"}};
    return names;
}

// ['e], [`a], [^o], ["u], [~n], [,c], [=a], [-e], [.a], [ae], [oe]: GCIDE's
// accented letters. Letters with a mark we have no precomposed character for
// keep the bare letter.
std::string accented(std::string_view inner) {
    // The accent table is tried first and the named entities second. Anything else keeps only its
    // ASCII letters, so "[~u]" becomes "u" and "[oo^]" becomes "oo".
    static const std::map<std::string, std::string> table{
        {"'e", "é"}, {"'a", "á"}, {"'i", "í"}, {"'o", "ó"}, {"'u", "ú"}, {"'E", "É"},
        {"`e", "è"}, {"`a", "à"}, {"`i", "ì"}, {"`o", "ò"}, {"`u", "ù"},
        {"^e", "ê"}, {"^a", "â"}, {"^i", "î"}, {"^o", "ô"}, {"^u", "û"},
        {"\"e", "ë"}, {"\"a", "ä"}, {"\"i", "ï"}, {"\"o", "ö"}, {"\"u", "ü"},
        {"~n", "ñ"}, {"~a", "ã"}, {"~o", "õ"}, {",c", "ç"}, {",C", "Ç"},
        {"=a", "ā"}, {"=e", "ē"}, {"=i", "ī"}, {"=o", "ō"}, {"=u", "ū"},
        {"ae", "æ"}, {"oe", "œ"}, {"AE", "Æ"}, {"OE", "Œ"}};
    if (auto it = table.find(std::string(inner)); it != table.end()) return it->second;
    if (auto it = entities().find(std::string(inner)); it != entities().end()) return it->second;
    std::string letters;
    for (char c : inner)
        if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
    return letters;
}

bool isMark(char c) { return std::string_view("'`^\"~,=-.").find(c) != std::string_view::npos; }

// Length of a character-markup bracket starting at text[i] == '[' ("[ae]",
// "['e]", "[oo^]", "[=a]"), or 0 for a bracket of words.
size_t markupLength(std::string_view text, size_t i) {
    // A named entity is recognised first, up to seven characters inside the brackets: for
    // "[thorn]", close - i is 6, so the length returned is 7.
    if (size_t close = text.find(']', i); close != std::string_view::npos && close - i <= 8 &&
                                          entities().count(std::string(text.substr(i + 1, close - i - 1))))
        return close - i + 1;
    // Each len is the whole bracket, so the inner text is two to four characters long. Shorter
    // brackets are tried first, and the first that closes and qualifies wins.
    for (size_t len : {4u, 5u, 6u}) {  // one to three characters inside
        if (i + len > text.size() || text[i + len - 1] != ']') continue;
        const std::string_view inner = text.substr(i + 1, len - 2);
        int letters = 0, marks = 0;
        for (size_t k = 0; k < inner.size(); ++k) {
            const char c = inner[k];
            if (std::isalpha(static_cast<unsigned char>(c))) ++letters;
            else if (isMark(c) && (c != '.' || k == 0)) ++marks;  // "[.a]", never "[R.]"
            else letters = 99;
        }
        // For "['e]", len is 4, the inner text is "'e", letters is 1 and marks is 1, so 4 is
        // returned. For "[R.]", the dot is not first, which poisons the count, so it is not
        // markup.
        if (letters >= 1 && letters <= 2 && marks >= 1) return len;
        if (inner == "ae" || inner == "oe" || inner == "AE" || inner == "OE") return len;
    }
    return 0;
}

// Whitespace is held until the next visible character arrives, and it is only held once output
// exists. So "  a \n b " becomes "a b", with no leading or trailing space.
std::string collapseSpaces(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The matching ']' of the bracket opened at text[open], skipping character
// markup; npos when it is not closed.
size_t closingBracket(std::string_view text, size_t open) {
    // Only the opening bracket itself is exempt from the markup test, so a caller can pass a
    // bracket of words. The ']' inside any nested markup such as "['e]" is jumped over and never
    // closes the bracket.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '[') {
            if (i != open) {
                if (size_t m = markupLength(text, i)) {
                    i += m - 1;
                    continue;
                }
            }
            ++depth;
        } else if (text[i] == ']') {
            if (--depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

// A prefix test on the already unmarked inner text. "imp. & p. p. {Transported}" matches and is
// treated as an inflection note, not an etymology.
bool inflectionBracket(std::string_view inner) {
    for (std::string_view p : {"imp.", "pl.", "Compar.", "compar.", "Superl.", "superl.", "p. p.", "p. pr.",
                               "sing.", "3d", "Obs.", "R.", "Colloq.", "Archaic", "Eng.", "Poetic", "Prov.",
                               "Scot.", "U. S.", "Webster", "1913", "PJC", "Written also", "Also"}) {
        if (startsWith(inner, p)) return true;
    }
    return false;
}

// Language abbreviations of one or two tokens, as GCIDE writes them.
const std::vector<std::string>& knownTags() {
    // The list is exact and case-sensitive. tagAt only finds a one-token tag that is listed here,
    // full stop included, except "Malay", which has none.
    static const std::vector<std::string> tags{
        "L.",     "LL.",   "ML.",   "NL.",   "OL.",    "Gr.",    "LGr.",   "F.",     "OF.",   "LF.",
        "It.",    "Sp.",   "Pg.",   "Pr.",   "D.",     "OD.",    "G.",     "OHG.",   "MHG.",  "LG.",
        "Goth.",  "AS.",   "OE.",   "E.",    "Icel.",  "Sw.",    "Dan.",   "Norw.",  "Ar.",   "Arab.",
        "Heb.",   "Ir.",   "Gael.", "W.",    "Skr.",   "Per.",   "Pers.",  "Hind.",  "Chin.", "Jap.",
        "Malay",  "Celt.", "Russ.", "Pol.",  "Egypt.", "Gaul.",  "Armor.", "Bret.",  "Corn.", "Turk.",
        "Fries.", "OFries.", "Scand.", "Prov.", "Hung.", "Lith.", "Slav.", "Sanskrit", "Teut."};
    return tags;
}

// How many tokens from index i form a language tag (0 when none).
size_t tagAt(const std::vector<std::string>& tokens, size_t i, std::string& tag) {
    // Two-token tags are tried first, so "L. L." becomes "LL." rather than a single "L." followed
    // by a stray token. "Late L." also maps to "LL.", "Norm. F." and "Old F." map to "OF.", and
    // "Late Gr." maps to "Gr.". The caller must keep i within tokens, because tokens[i] is read
    // without a check.
    if (i + 1 < tokens.size()) {
        const std::string two = tokens[i] + " " + tokens[i + 1];
        for (std::string_view t : {"Late L.", "Norm. F.", "Old F.", "L. L.", "Late Gr.", "NE.", "Anglo-Norman"})
            if (two == t) {
                tag = two == "Late L." || two == "L. L." ? "LL." : two == "Norm. F." || two == "Old F." ? "OF." : "Gr.";
                return 2;
            }
    }
    const auto& tags = knownTags();
    if (std::find(tags.begin(), tags.end(), tokens[i]) != tags.end()) {
        tag = tokens[i];
        return 1;
    }
    return 0;
}

// Splitting on single spaces leaves empty pieces where spaces run together; those pieces are
// dropped.
std::vector<std::string> tokensOf(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& t : Split(text, " "))
        if (!t.empty()) out.push_back(t);
    return out;
}

// Only trailing ".,:;)" and leading "(" are removed, so "(dicere)." gives "dicere" while inner
// punctuation stays.
std::string stripPunct(std::string s) {
    while (!s.empty() && std::string_view(".,:;)").find(s.back()) != std::string_view::npos) s.pop_back();
    while (!s.empty() && s.front() == '(') s.erase(0, 1);
    return s;
}

// Braces are removed anywhere in the string, so "{Happy}." gives "Happy.", which stripPunct then
// trims.
std::string unbrace(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '{'), s.end());
    s.erase(std::remove(s.begin(), s.end(), '}'), s.end());
    return s;
}

// A form: letters (accented ones included), hyphens and GCIDE's Greek marks;
// never "?" (letters GCIDE lost) or digits.
bool plausibleForm(std::string_view s) {
    // The English words are matched exactly and case-sensitively.
    if (s.empty()) return false;
    // English words of the prose around the forms ("LL. also", "fr. the root of").
    for (std::string_view w : {"also", "and", "or", "the", "of", "to", "from", "see", "same", "as", "for", "with", "by",
                               "prob", "perh", "probably", "perhaps", "written", "orig", "its", "is", "a", "an", "it", "word", "one"})
        if (s == w) return false;
    bool letter = false;
    for (unsigned char c : s) {
        if (c == '?' || std::isdigit(c)) return false;
        // Bytes of 0x80 and above count as letters, so UTF-8 accented forms such as "fōt" pass. At
        // least one letter is needed, so "-" alone fails.
        if (std::isalpha(c) || c >= 0x80) letter = true;
        else if (std::string_view("-'`^\"~").find(static_cast<char>(c)) == std::string_view::npos) return false;
    }
    return letter;
}

// Tokens are joined with single spaces and the edge punctuation is stripped. A start index at or
// past the end gives an empty string.
std::string joinFrom(const std::vector<std::string>& tokens, size_t from) {
    std::string out;
    for (size_t i = from; i < tokens.size(); ++i) out += (out.empty() ? "" : " ") + tokens[i];
    return stripPunct(out);
}

// Cuts the text at the first of the markers that begin comparisons,
// cross-references or guesses.
std::string cutAtAsides(std::string text) {
    // The earliest marker wins. Most markers begin with a space, so the caller prepends one to
    // catch a marker at the very start. For " F. conter, L. computare. See {Count}" the cut falls
    // at " See ".
    size_t cut = text.size();
    for (std::string_view m : {" See ", "See {", "See under", " cf.", "Cf.", " akin ", "Akin ", " perh.", "Perh.",
                               " prob.", "Prob.", " probably", " of uncertain", " Of uncertain", " origin ", " Origin ",
                               " Etym", " uncertain", " unknown", " imitative", " Imitative", " √", " as in ",
                               " for ", " the same as", " which ", " or ", " i. e.", " q. v."}) {
        size_t at = text.find(m);
        if (at != std::string::npos) cut = std::min(cut, at);
    }
    return text.substr(0, cut);
}

// GCIDE lost the long vowels of Latin infinitives: depend?re is dependēre.
std::string repairLatin(const std::string& tag, std::string form) {
    // Only Latin tags are repaired. Every "?re" has its '?' replaced by a plain 'e', so
    // "depend?re" gives "dependere". The replaced character stops the same spot from being found
    // again.
    if (tag != "L." && tag != "LL." && tag != "ML." && tag != "NL." && tag != "OL.") return form;
    for (size_t at = form.find("?re"); at != std::string::npos; at = form.find("?re", at)) form[at] = 'e';
    return form;
}

// "the same root as celan", "root of duo two": pointers, not glosses.
std::string cleanGloss(std::string gloss) {
    // The gloss is cut at the first ". " before the prefix tests. Any gloss that then begins with
    // a pointer word is emptied.
    if (size_t stop = gloss.find(". "); stop != std::string::npos) gloss.resize(stop);  // "to count. F. conter"
    for (std::string_view p : {"same ", "the same", "root of", "the root", "v. ", "and ", "or ", "also "})
        if (startsWith(gloss, p)) return {};
    return gloss;
}

// Tokens that open an English gloss. Used when an untagged segment may continue the previous
// form's gloss.
bool glossStart(const std::string& token) {
    return token == "to" || token == "a" || token == "an" || token == "the" || token == "orig.";
}

}  // namespace

// Brackets that markupLength does not recognise, such as brackets of words, are copied as they
// are. Only character markup is replaced before whitespace is collapsed.
std::string UndoGcideMarkup(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            if (size_t m = markupLength(text, i)) {
                out += accented(text.substr(i + 1, m - 2));
                i += m - 1;
                continue;
            }
        }
        out += text[i];
    }
    return collapseSpaces(out);
}

GcideArticle ParseGcideArticle(std::string_view article) {
    GcideArticle a;
    // With no backslash, the whole article is taken as the headword.
    const size_t slash = article.find('\\');
    const std::string_view first = slash == std::string_view::npos ? article : article.substr(0, slash);
    a.headword = Trim(std::string(first));
    // The head runs to the first definition: a blank line, a numbered sense
    // or a line that does not continue the bracket.
    size_t pos = slash == std::string_view::npos ? 0 : article.find('\\', slash + 1);
    // pos lands just past the second backslash, which closes the pronunciation. When that
    // backslash is missing, pos is reset to the article's start.
    pos = pos == std::string_view::npos ? 0 : pos + 1;
    // The head ends at the first blank line after pos, or at the article's end.
    size_t headEnd = article.find("\n\n", pos);
    if (headEnd == std::string_view::npos) headEnd = article.size();
    // Part of speech: the text after the pronunciation up to the first bracket.
    std::string_view rest = article.substr(pos, headEnd - pos);
    {
        size_t p = 0;
        while (p < rest.size() && (rest[p] == ',' || rest[p] == ' ')) ++p;
        // A parenthesised pronunciation is skipped, so for ", (a) v. t. [imp." the part of speech
        // read is "v. t.".
        if (p < rest.size() && rest[p] == '(') {  // the pronunciation in parentheses
            size_t close = rest.find(')', p);
            if (close != std::string_view::npos) p = close + 1;
        }
        size_t end = rest.find_first_of("[\n", p);
        std::string pos1 = collapseSpaces(rest.substr(p, end == std::string_view::npos ? rest.size() - p : end - p));
        while (!pos1.empty() && (pos1.front() == ',' || pos1.front() == ' ')) pos1.erase(0, 1);
        // Only the text before any ';' is kept, which drops notes that share the line.
        if (size_t semi = pos1.find(';'); semi != std::string::npos) pos1.resize(semi);
        a.pos = Trim(pos1);
    }
    size_t bodyStart = 0;
    // The pronunciation is skipped again to find where the bracket scan starts. An unclosed '('
    // sends the scan back to the start of rest.
    size_t from = rest.find_first_not_of(", ");
    if (from != std::string_view::npos && rest[from] == '(') {  // the pronunciation
        const size_t close = rest.find(')', from);
        from = close == std::string_view::npos ? 0 : close + 1;
    } else {
        from = 0;
    }
    for (size_t i = from; i < rest.size(); ++i) {
        // Character-markup brackets are stepped over one character at a time. Each word bracket
        // moves bodyStart past itself, whether or not it is taken as the etymology.
        if (rest[i] == '[' && !markupLength(rest, i)) {
            const size_t close = closingBracket(rest, i);
            // An unclosed bracket ends the scan, leaving the etymology empty.
            if (close == std::string_view::npos) break;
            const std::string inner = UndoGcideMarkup(rest.substr(i + 1, close - i - 1));
            bodyStart = close + 1;
            // The first word bracket that is not an inflection note and contains '.', '{' or '+'
            // is the etymology. For the example in the header, "[imp. & p. p. ...]" is passed over
            // and "[F. transporter, ...]" is taken.
            if (!inflectionBracket(inner) && inner.find_first_of(".{+") != std::string::npos) {
                a.etymology = inner;
                break;
            }
            i = close;
        } else if (rest[i] == '\n') {
            // A numbered sense: the head is over. (Plural notes may run over
            // several lines before the etymology: "pl. {Staves} ... [AS. staef".)
            size_t j = i + 1;
            while (j < rest.size() && rest[j] == ' ') ++j;
            // Only a single digit followed by '.' at the start of a line ends the head. This lets
            // plural notes run over several lines.
            if (j + 1 < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j])) && rest[j + 1] == '.') break;
        }
    }
    // The body starts right after the last word bracket read, or at pos when none was read. It
    // runs to the article's end, past the blank line.
    a.body = UndoGcideMarkup(article.substr(pos + std::min(bodyStart, rest.size())));
    return a;
}

// The result is empty for an empty form, a form opening with a breathing mark, or any '?'. Accent
// marks are dropped. Trace of "psychh`": p, s and y are copied; c is kept because h follows; the
// first h stays after c; the second h becomes ē; the backquote is dropped. The result is "psychē".
std::string RomaniseGcideGreek(std::string_view form) {
    if (form.empty() || form.front() == '\'' || form.front() == '"') return {};
    std::string out;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        const char prev = i ? form[i - 1] : 0;
        const char next = i + 1 < form.size() ? form[i + 1] : 0;
        if (c == '`' || c == '^' || c == '~' || c == '\'' || c == '"') continue;
        if (c == '?') return {};
        if (c == 'h' && i > 0 && std::string_view("cptr").find(prev) == std::string_view::npos) out += "ē";
        else if (c == 'w') out += "ō";
        else if (c == 'f') out += "ph";
        else if (c == 'q') out += "th";
        else if (c == 'c' && next != 'h') out += "ch";
        else if (c == 'y' && (prev == 'a' || prev == 'e' || prev == 'o')) out += 'u';  // pneuma, not pneyma
        else out += c;
    }
    return out;
}

GcideEtymology ParseGcideEtymology(std::string_view etymology) {
    GcideEtymology e;
    std::string text = Trim(std::string(etymology));
    // Asides in parentheses: "(cf. {Recount})", "(L. dis-)", "(to cover)".
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open)) {
        const size_t close = text.find(')', open);
        if (close == std::string::npos) break;
        text.erase(open > 0 && text[open - 1] == ' ' ? open - 1 : open, close - open + 1 + (open > 0 && text[open - 1] == ' '));
    }
    // Cross-references, wherever they stand.
    for (size_t at = text.find("See "); at != std::string::npos; at = text.find("See ", at + 4)) {
        size_t open = text.find('{', at);
        if (open == std::string::npos || open > at + 12) continue;
        size_t close = text.find('}', open);
        if (close != std::string::npos) e.seeWords.push_back(text.substr(open + 1, close - open - 1));
    }
    // An uncertain etymology returns at once. Only seeWords may be filled; the chain, formula and
    // fromWords stay empty.
    if (startsWith(text, "Cf.") || startsWith(text, "Etymology uncertain") || startsWith(text, "Origin uncertain") ||
        startsWith(text, "Of uncertain") || startsWith(text, "Origin unknown") || startsWith(text, "Etym. uncertain") ||
        startsWith(text, "Prob.") || startsWith(text, "Perh.") || startsWith(text, "Written also")) {
        e.uncertain = true;
        return e;
    }
    // Only the first matching lead-in is tried, and the loop stops there even when no braced word
    // follows.
    for (std::string_view from : {"From ", "from ", "Fr. ", "Dim. of ", "dim. of "}) {
        if (startsWith(text, from)) {
            std::vector<std::string> tokens = tokensOf(text.substr(from.size()));
            if (!tokens.empty() && tokens[0].find('{') != std::string::npos) {
                std::string word = stripPunct(unbrace(tokens[0]));
                // "{Free} will" names two words
                if (tokens[0].find('}') == std::string::npos) {
                    for (size_t i = 1; i < tokens.size(); ++i) {
                        word += " " + stripPunct(unbrace(tokens[i]));
                        if (tokens[i].find('}') != std::string::npos) break;
                    }
                }
                if (!word.empty()) e.fromWords.push_back(word);
            }
            break;
        }
    }
    // The leading space lets markers such as " cf." match at the very start of the text.
    const std::string kept = cutAtAsides(" " + text);
    // A clause may hold the chain and then the formula: "F. résister,
    // L. resistere, pref. re- + sistere to stand".
    std::vector<std::string> clauses;
    for (std::string c : Split(kept, ";")) {
        c = Trim(c);
        const size_t plus = c.find(" + ");
        // The cut falls at the last ", " before " + ", and only when a language tag precedes it.
        // So "F. résister, L. resistere, pref. re- + sistere to stand" splits into the chain "F.
        // résister, L. resistere" and the formula after it.
        const size_t comma = plus == std::string::npos ? std::string::npos : c.rfind(", ", plus);
        if (comma != std::string::npos) {
            const std::vector<std::string> before = tokensOf(c.substr(0, comma));
            std::string tag;
            bool tagged = false;
            for (size_t k = 0; k < before.size() && !tagged; ++k) tagged = tagAt(before, k, tag) > 0;
            if (tagged) {
                clauses.push_back(c.substr(0, comma));
                clauses.push_back(c.substr(comma + 2));
                continue;
            }
        }
        clauses.push_back(c);
    }
    bool chainDone = false;
    enum class Link { None, From, VariantOf };
    // last points either at e.chain.back() or at e.familyHead. It is re-aimed after each
    // push_back, so it never outlives a reallocation while in use.
    EtymologyForm* last = nullptr;
    // The most recent explicit tag from any chain clause. Untagged formula pieces use it.
    std::string lastTag;
    for (std::string clause : clauses) {
        clause = Trim(clause);
        if (clause.empty()) continue;
        if (clause.find(" + ") != std::string::npos) {
            // Only the first successful formula is kept. A formula cleared as failed leaves room
            // for a later " + " clause.
            if (!e.formula.empty()) continue;
            for (const std::string& rawPart : Split(clause, " + ")) {
                std::vector<std::string> tokens = tokensOf(rawPart);
                FormulaPart part;
                size_t i = 0;
                std::string tag;
                while (i < tokens.size()) {
                    // Lead words and tags may come in any order before the form. "Pref."/"pref."
                    // mark the piece as English, and the last tag seen wins.
                    if (tokens[i] == "Pref." || tokens[i] == "pref." || tokens[i] == "From" || tokens[i] == "fr.") {
                        part.english = tokens[i] == "Pref." || tokens[i] == "pref.";
                        ++i;
                    } else if (size_t n = tagAt(tokens, i, tag)) {
                        part.tag = tag;
                        i += n;
                    } else {
                        break;
                    }
                }
                // A piece with tags but no form discards the whole formula.
                if (i >= tokens.size()) {
                    e.formula.clear();
                    break;
                }
                if (tokens[i].find('{') != std::string::npos) part.english = true;
                part.form = repairLatin(part.tag.empty() ? lastTag : part.tag, stripPunct(unbrace(tokens[i])));
                part.gloss = joinFrom(tokens, i + 1);
                // "celareto hide": GCIDE's run-together "to" of a Latin verb.
                if (part.form.size() > 6 && endsWith(part.form, "reto") && !startsWith(part.gloss, "to ")) {
                    part.form.resize(part.form.size() - 2);
                    part.gloss = "to " + part.gloss;
                }
                if (part.tag.empty() && !part.english) part.tag = lastTag;
                // A piece tagged "E.", or an untagged piece with a hyphen at either end, counts as
                // English.
                if (part.tag == "E." || (!part.form.empty() && (part.form.front() == '-' || part.form.back() == '-') &&
                                         part.tag.empty()))
                    part.english = true;
                if (size_t comma = part.gloss.find(','); comma != std::string::npos) part.gloss.resize(comma);
                part.gloss = cleanGloss(part.gloss);
                // One implausible piece discards the formula built so far and ends the clause.
                if (!plausibleForm(part.form)) {
                    e.formula.clear();
                    break;
                }
                e.formula.push_back(part);
            }
            // A one-piece formula is not a formula, so it is cleared.
            if (e.formula.size() < 2) e.formula.clear();
            continue;
        }
        // Later clauses only continue the chain where they say "fr.":
        // "...; conter to relate; fr. L. computare to reckon".
        const bool laterClause = chainDone;
        chainDone = true;
        // Each comma segment may hold one form. Link words at its start say how that form relates
        // to the previous one.
        for (std::string segment : Split(clause, ",")) {
            std::vector<std::string> tokens = tokensOf(segment);
            Link link = Link::None;
            size_t i = 0;
            while (i < tokens.size()) {
                const std::string& t = tokens[i];
                if (t == "fr." || t == "from" || t == "From" || t == "Fr.") {
                    link = Link::From;
                    ++i;
                } else if (t == "p." && i + 2 < tokens.size() && (tokens[i + 1] == "p." || tokens[i + 1] == "pr.") &&
                           tokens[i + 2] == "of") {
                    link = Link::VariantOf;
                    i += 3;
                } else if ((t == "pl." || t == "dim." || t == "fem." || t == "neut." || t == "ppr." || t == "pret." ||
                            t == "inf." || t == "gen." || t == "acc." || t == "masc.") &&
                           i + 1 < tokens.size() && tokens[i + 1] == "of") {
                    link = Link::VariantOf;
                    i += 2;
                } else if (t == "orig." || t == "prop." || t == "lit.") {
                    if (last && last->gloss.empty()) last->gloss = cleanGloss(joinFrom(tokens, i + 1));
                    i = tokens.size();
                } else {
                    break;
                }
            }
            if (i >= tokens.size()) continue;
            // In later clauses, only segments led by "fr." or "from" continue the chain.
            if (laterClause && link != Link::From) continue;
            std::string tag;
            size_t n = tagAt(tokens, i, tag);
            if (n == 0 && link == Link::None) {
                // "feet. AS. fōt": a new language after a full stop.
                for (size_t j = i + 1; j < tokens.size() && n == 0; ++j)
                    if (tokens[j - 1].back() == '.' && (n = tagAt(tokens, j, tag))) i = j;
            }
            i += n;
            if (n == 0 && !last) continue;  // prose before any form
            if (i >= tokens.size()) continue;  // "F.," names the language only
            // An untagged, unlinked word after a form is either the start of that form's gloss or
            // another inflection of it. Either way, no new form is made.
            if (n == 0 && link == Link::None) {
                // "to say" continues the gloss; a lone word is another form
                // of the same word (dicere, dictum).
                if (last && last->gloss.empty() && glossStart(tokens[i])) last->gloss = cleanGloss(joinFrom(tokens, i));
                continue;
            }
            // last cannot be null here, because an untagged segment with no last form was skipped
            // above.
            const std::string formTag = n ? tag : last->tag;
            EtymologyForm form{formTag, repairLatin(formTag, stripPunct(tokens[i])), cleanGloss(joinFrom(tokens, i + 1))};
            if (!plausibleForm(form.form)) continue;
            // Only an explicit tag updates lastTag, and only for a plausible form.
            if (n) lastTag = tag;
            // A linked variant in the same language replaces the last form, so "praedictus, p. p.
            // of praedicere" keeps praedicere. A "fr." form in the same language becomes the
            // family head, and only the first does. Once last points at the family head, no later
            // form joins the chain.
            if (link == Link::VariantOf && last && last->tag == form.tag) {
                *last = form;
            } else if (link == Link::From && last && last->tag == form.tag) {
                if (e.familyHead.form.empty()) {
                    e.familyHead = form;
                    last = &e.familyHead;
                }
            } else if (last != &e.familyHead) {
                e.chain.push_back(form);
                last = &e.chain.back();
            }
        }
    }
    // After an English form, a run of other Germanic forms lists cousins,
    // not ancestors ("OE. haldan, D. houden, OHG. hoten, Icel. halda"); so
    // does any after an Anglo-Saxon form. A single one after Webster's OE.
    // is the source ("OE. trust, Icel. traust").
    auto germanic = [](const std::string& t) {
        for (std::string_view g : {"D.", "OD.", "OHG.", "MHG.", "G.", "LG.", "Icel.", "Dan.", "Sw.", "Norw.", "Goth.",
                                   "OFries.", "Fries.", "Scand."})
            if (t == g) return true;
        return false;
    };
    // The pruning starts at the first OE. or AS. form. Germanic forms after it are removed when
    // the chain holds any AS. form or at least two Germanic forms follow. "OE. haldan, D. houden,
    // OHG. hoten, Icel. halda" keeps only haldan, while "OE. trust, Icel. traust" stays whole.
    const auto english = std::find_if(e.chain.begin(), e.chain.end(),
                                      [](const EtymologyForm& f) { return f.tag == "OE." || f.tag == "AS."; });
    if (english != e.chain.end()) {
        const bool anglo = std::any_of(e.chain.begin(), e.chain.end(), [](const EtymologyForm& f) { return f.tag == "AS."; });
        const long cousins = std::count_if(english, e.chain.end(), [&](const EtymologyForm& f) { return germanic(f.tag); });
        if (anglo || cousins >= 2)
            e.chain.erase(std::remove_if(english, e.chain.end(), [&](const EtymologyForm& f) { return germanic(f.tag); }),
                          e.chain.end());
    }
    return e;
}

}  // namespace veltara::content
