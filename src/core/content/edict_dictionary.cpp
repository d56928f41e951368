#include "core/content/edict_dictionary.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/content/dictd_dictionary.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool isValidUtf8(std::string_view s) {
    for (char32_t c : DecodeUtf8(s))
        if (c == 0xFFFD) return false;
    return true;
}

// EUC-JP to UTF-8 through the C library's converter; nothing when the text
// is not EUC-JP.
std::optional<std::string> eucJpToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        done = out.size() - dstLeft;
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(done);
    return out;
}

// The part-of-speech letters of one EDICT tag ("v5g" -> 'v', "adj-na" -> 'a').
char posLetterOfTag(std::string_view t) {
    if (t == "n" || t.rfind("n-", 0) == 0 || t == "num") return 'n';  // "hundred" is a noun in English
    if (t.rfind("adj", 0) == 0) return 'a';
    if (t.rfind("adv", 0) == 0) return 'd';
    if (t == "vt" || t == "vi") return 0;  // transitivity, not a part of speech
    if (t.rfind("vs", 0) == 0) return 's';  // a noun taking する: 一覧 is "a look", not "to look"
    if (!t.empty() && t[0] == 'v') return 'v';
    return 0;
}

bool isPosTag(std::string_view t) {
    static const std::vector<std::string_view> other{"exp", "int", "pn", "prt", "conj", "suf", "pref", "ctr",
                                                     "num", "unc", "cop", "aux", "aux-v", "aux-adj", "vt", "vi"};
    return posLetterOfTag(t) != 0 || std::find(other.begin(), other.end(), t) != other.end() ||
           t.rfind("cop", 0) == 0 || t.rfind("aux", 0) == 0;
}

// Senses a learner should not be given: archaic, obsolete, rare, vulgar,
// slang, derogatory and dialect uses.
bool isMarginalTag(std::string_view t) {
    return t == "arch" || t == "obs" || t == "obsc" || t == "rare" || t == "vulg" || t == "X" || t == "sl" ||
           t == "derog" || t == "m-sl" || (!t.empty() && t.back() == ':');  // "kyb:" a dialect
}

bool isAllJapanese(std::string_view s) {
    const std::u32string u = DecodeUtf8(s);
    if (u.empty()) return false;
    for (char32_t c : u)
        if (!IsJapaneseChar(c)) return false;
    return true;
}

// Hepburn-style romanisation of a hiragana reading, long vowels folded
// ("ごう" -> "go"); empty when the reading holds anything else.
std::string romanise(std::string_view reading) {
    static const std::u32string kana =
        U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        U"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";
    static const char* const roman[] = {
        "a",  "i",  "u",  "e",  "o",  "ka", "ki", "ku", "ke", "ko", "sa", "shi", "su", "se", "so", "ta",
        "chi", "tsu", "te", "to", "na", "ni", "nu", "ne", "no", "ha", "hi", "fu", "he", "ho", "ma", "mi",
        "mu", "me", "mo", "ya", "yu", "yo", "ra", "ri", "ru", "re", "ro", "wa", "o",  "n",  "ga", "gi",
        "gu", "ge", "go", "za", "ji", "zu", "ze", "zo", "da", "ji", "zu", "de", "do", "ba", "bi", "bu",
        "be", "bo", "pa", "pi", "pu", "pe", "po"};
    std::string out;
    bool doubleNext = false;
    for (char32_t c : DecodeUtf8(reading)) {
        if (c == U'っ') {
            doubleNext = true;
            continue;
        }
        if (c == U'ゃ' || c == U'ゅ' || c == U'ょ') {
            if (out.empty()) return {};
            const char v = c == U'ゃ' ? 'a' : c == U'ゅ' ? 'u' : 'o';
            out.pop_back();  // "ki" + ゃ -> "kya", "shi" + ゃ -> "sha"
            if (out.empty() || (out.back() != 'h' && out.back() != 'j')) out += 'y';
            out += v;
            continue;
        }
        const size_t at = kana.find(c);
        if (at == std::u32string::npos) return {};
        std::string syllable = roman[at];
        if (doubleNext) syllable.insert(syllable.begin(), syllable.front());
        doubleNext = false;
        out += syllable;
    }
    std::string folded;
    for (char ch : out) {
        const bool longVowel = !folded.empty() && ((ch == 'u' && (folded.back() == 'o' || folded.back() == 'u')) ||
                                                   (ch == 'o' && folded.back() == 'o') ||
                                                   (ch == 'i' && folded.back() == 'i'));
        if (!longVowel) folded += ch;
    }
    return folded;
}

}  // namespace

// "100/hundred": the first gloss in words names the word.
size_t EdictDictionary::firstWordGloss(const Sense& sense) {
    for (size_t j = 0; j < sense.glosses.size(); ++j)
        if (sense.glosses[j].head.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) return j;
    return 0;
}

std::string EdictDictionary::GlossHead(std::string_view gloss, bool* qualified, bool* noteBefore) {
    if (noteBefore) *noteBefore = false;
    std::string out;
    int depth = 0;
    bool textSeen = false, trailingNote = false;
    for (size_t i = 0; i < gloss.size(); ++i) {
        const char c = gloss[i];
        if (c == '(') {
            // A note after the word narrows it ("mule (type of shoe)"); so
            // does a note of several words before it ("(one's parents')
            // home"), while one word before it is a field ("(medical) doctor").
            const size_t close = gloss.find(')', i);
            const bool severalWords =
                close != std::string_view::npos && gloss.substr(i, close - i).find(' ') != std::string_view::npos;
            if (textSeen || severalWords) trailingNote = true;
            if (!textSeen && severalWords && noteBefore) *noteBefore = true;
            ++depth;
            continue;
        }
        if (c == ')') {
            if (depth > 0) --depth;
            continue;
        }
        if (depth > 0) continue;
        if (c != ' ') textSeen = true;
        out += c;
    }
    std::string head = AsciiLower(Trim(out));
    // "(not) ever" is "never", not "ever"; any other negated gloss names
    // no word of its own.
    if (const std::string lowered = AsciiLower(Trim(gloss)); lowered.rfind("(not) ", 0) == 0) {
        if (qualified) *qualified = false;
        if (noteBefore) *noteBefore = false;
        return head == "ever" ? "never" : "not " + head;
    }
    // Collapse the spaces the notes left behind.
    std::string squeezed;
    for (char c : head)
        if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed += c;
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    for (std::string_view lead : {"to ", "a ", "an ", "the "})
        if (squeezed.rfind(lead, 0) == 0 && squeezed.size() > lead.size()) {
            squeezed = squeezed.substr(lead.size());
            break;
        }
    if (qualified) *qualified = trailingNote;
    return squeezed;
}

EdictDictionary EdictDictionary::FromText(std::string_view utf8) {
    EdictDictionary d;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t slash = line.find(" /");
        if (slash == std::string_view::npos) continue;
        std::string_view heading = line.substr(0, slash);
        std::string form(heading), reading;
        if (const size_t br = heading.find(" ["); br != std::string_view::npos) {
            form = std::string(heading.substr(0, br));
            const size_t close = heading.find(']', br);
            if (close == std::string_view::npos) continue;
            reading = std::string(heading.substr(br + 2, close - br - 2));
        }
        if (form.empty()) continue;
        Line l;
        l.form = form;
        l.written = form;
        l.reading = reading;
        bool usuallyKana = false;
        Sense current;
        bool marginal = false, vulgar = false;
        size_t glossedSenses = 0, vulgarSenses = 0;
        std::string pendingPos;
        auto flush = [&]() {
            if (!current.glosses.empty()) {
                ++glossedSenses;
                if (vulgar) ++vulgarSenses;
            }
            if (!current.glosses.empty() && !marginal) l.senses.push_back(current);
            current = Sense{};
            current.pos = pendingPos;
            marginal = false;
            vulgar = false;
        };
        for (const std::string& rawField : Split(line.substr(slash + 2), "/")) {
            std::string_view field = rawField;
            if (field.empty()) continue;
            if (field == "(P)") {
                l.common = true;
                continue;
            }
            if (field.rfind("EntL", 0) == 0) continue;
            // Leading groups: parts of speech, sense numbers, usage labels.
            while (field.size() > 2 && field.front() == '(') {
                const size_t close = field.find(')');
                if (close == std::string_view::npos) break;
                const std::string_view group = field.substr(1, close - 1);
                bool number = !group.empty();
                for (char c : group) number = number && c >= '0' && c <= '9';
                std::vector<std::string> tags = Split(group, ",");
                for (const auto& t : tags)
                    if (t == "vulg" || t == "X") vulgar = true;
                bool allPos = !tags.empty();
                for (const auto& t : tags) allPos = allPos && isPosTag(t);
                if (number) {
                    // A numbered sense starts; its part of speech came just before.
                    const std::string pos = pendingPos;
                    flush();
                    current.pos = pos;
                } else if (allPos) {
                    for (const auto& t : tags) {
                        l.classes.noun = l.classes.noun || t == "n";
                        l.classes.adjI = l.classes.adjI || t == "adj-i" || t == "adj-ix";
                        l.classes.adjNa = l.classes.adjNa || t == "adj-na";
                        l.classes.adjNo = l.classes.adjNo || t == "adj-no";
                        if (t.rfind("vs", 0) == 0) l.classes.suru = true;
                        else if (posLetterOfTag(t) == 'v') l.classes.verb = true;
                    }
                    std::string letters;
                    for (const auto& t : tags)
                        if (char c = posLetterOfTag(t); c && letters.find(c) == std::string::npos) letters += c;
                    pendingPos = letters;
                    if (current.glosses.empty()) current.pos = letters;
                } else {
                    bool known = false;
                    for (const auto& t : tags) {
                        // Written in kana only when its first sense is.
                        if (t == "uk") usuallyKana = usuallyKana || l.senses.empty(), known = true;
                        if (isMarginalTag(t)) marginal = true, known = true;
                        // The humble nouns 父, 母 are the everyday words;
                        // honorific speech and humble verbs (申し上げる) are
                        // not how a learner says it first.
                        const bool verbal = current.pos.find_first_of("vs") != std::string::npos;
                        if (t == "hon" || (t == "hum" && verbal))
                            current.markedRegister = current.deferential = true;
                        if (t == "col" || t == "pol") current.markedRegister = true;  // 奥様 is not "wife" first
                        if (t == "hon" || t == "hum" || t == "pol" || t == "col") known = true;
                    }
                    // A field label ("(medical) doctor") is part of the gloss.
                    if (!known) break;
                }
                field.remove_prefix(close + 1);
                while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
            }
            Gloss g;
            if (field.size() > 2 && field.front() == '(') {
                const size_t close = field.find(')');
                if (close != std::string_view::npos && field.substr(1, close - 1).find(' ') == std::string_view::npos)
                    g.field = std::string(field.substr(1, close - 1));
            }
            g.head = GlossHead(field, &g.qualified, &g.noteBefore);
            // "the Horse (seventh sign of the Chinese zodiac)": a name, not
            // the animal.
            std::string_view bare = field;
            for (std::string_view lead : {"the ", "a ", "an "})
                if (bare.rfind(lead, 0) == 0) bare.remove_prefix(lead.size());
            if (!bare.empty() && bare.front() >= 'A' && bare.front() <= 'Z') g.qualified = g.name = true;
            if (!g.head.empty()) current.glosses.push_back(std::move(g));
        }
        flush();
        if (glossedSenses > 0 && vulgarSenses == glossedSenses) {
            d.vulgarOnly_.insert(form);
            if (!reading.empty()) d.vulgarOnly_.insert(reading);
        }
        if (l.senses.empty()) continue;
        if (usuallyKana && !reading.empty()) l.form = reading;
        const size_t index = d.lines_.size();
        d.byForm_[form].push_back(index);
        if (!reading.empty() && reading != form) d.byForm_[reading].push_back(index);
        if (!reading.empty()) {
            const std::u32string chars = DecodeUtf8(form);
            if (chars.size() == 1 && IsKanji(chars[0])) d.kanjiByReading_[reading].push_back(form);
        }
        if (l.common && isAllJapanese(l.form)) {
            const Sense& first = l.senses.front();
            d.byHead_[first.glosses[firstWordGloss(first)].head].push_back(index);
        }
        d.lines_.push_back(std::move(l));
    }
    return d;
}

std::optional<EdictDictionary> EdictDictionary::Load(const std::string& path, std::string& error) {
    auto bytes = ReadMaybeGzip(path, error);
    if (!bytes) return std::nullopt;
    if (isValidUtf8(*bytes)) return FromText(*bytes);
    auto converted = eucJpToUtf8(*bytes);
    if (!converted) {
        error = path + ": neither UTF-8 nor EUC-JP text";
        return std::nullopt;
    }
    return FromText(*converted);
}

EdictSupport EdictDictionary::Support(std::string_view japanese, std::string_view english,
                                      std::string_view pos) const {
    const std::vector<size_t>* lines = nullptr;
    auto find = [&](std::string_view key) {
        auto it = byForm_.find(std::string(key));
        if (it != byForm_.end()) lines = &it->second;
    };
    find(japanese);
    // The English data writes verbal nouns as verbs (注文する) and
    // adjectival nouns with their particle (静かな); EDICT lists the noun.
    for (std::string_view ending : {"する", "な", "の"}) {
        if (lines) break;
        if (japanese.size() > ending.size() &&
            japanese.compare(japanese.size() - ending.size(), ending.size(), ending) == 0)
            find(japanese.substr(0, japanese.size() - ending.size()));
    }
    if (!lines) return EdictSupport::Unknown;
    EdictSupport best = EdictSupport::Contradicted;
    bool bestFromCommon = false, commonElsewhere = false;
    for (size_t index : *lines) {
        const Line& l = lines_[index];
        EdictSupport lineBest = EdictSupport::Contradicted;
        for (size_t k = 0; k < l.senses.size(); ++k) {
            // A verb is hardly translated by a word EDICT knows only as a
            // noun or adjective (impedire, "to bar": not 酒場, a bar).
            const std::string& letters = l.senses[k].pos;
            const bool otherPos = pos == "v" && !letters.empty() && letters.find_first_of("vs") == std::string::npos;
            for (size_t j = 0; j < l.senses[k].glosses.size(); ++j) {
                const Gloss& g = l.senses[k].glosses[j];
                if (g.head != english) {
                    // 兄弟 is "brothers": the word, if not quite its sense.
                    if (g.head.size() == english.size() + 1 && g.head.back() == 's' &&
                        g.head.compare(0, english.size(), english) == 0)
                        lineBest = std::max(lineBest, EdictSupport::Qualified);
                    continue;
                }
                EdictSupport s = g.qualified ? EdictSupport::Qualified : EdictSupport::Listed;
                // The Japanese word's own sound in English letters ("go" for
                // 合, a unit of volume; "ko" for 劫) is a name, not a translation.
                if (!l.reading.empty() && romanise(l.reading) == english) {
                    lineBest = std::max(lineBest, EdictSupport::Qualified);
                    continue;
                }
                // Honorific, humble and colloquial words (いらっしゃる for
                // "go", すっごい for "terrible") are right, but not what a
                // learner should meet first.
                // A note on a common word's first sense ("temple (Buddhist)")
                // still names its everyday meaning.
                if (l.common && k == 0 && !l.senses[k].markedRegister && !g.name)
                    s = j == firstWordGloss(l.senses[k]) && !g.qualified ? EdictSupport::Primary : EdictSupport::Common;
                if (otherPos) s = EdictSupport::Qualified;
                lineBest = std::max(lineBest, s);
            }
        }
        if (lineBest == EdictSupport::Contradicted) {
            commonElsewhere = commonElsewhere || l.common;
        } else if (lineBest > best || (lineBest == best && l.common)) {
            best = lineBest;
            bestFromCommon = l.common;
        }
    }
    // 目 is "order" only as the rare reading もく; a reader takes it as め, eye.
    if (best != EdictSupport::Contradicted && !bestFromCommon && commonElsewhere)
        return EdictSupport::Contradicted;
    return best;
}

std::vector<std::string> EdictDictionary::GlossHeadsOf(std::string_view japanese) const {
    std::vector<std::string> out;
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return out;
    for (size_t index : it->second)
        for (const Sense& sense : lines_[index].senses)
            for (const Gloss& g : sense.glosses)
                if (!g.head.empty() && std::find(out.begin(), out.end(), g.head) == out.end()) out.push_back(g.head);
    return out;
}

std::vector<std::string> EdictDictionary::CommonWordsFor(std::string_view english, std::string_view pos) const {
    std::vector<std::string> out;
    auto it = byHead_.find(std::string(english));
    if (it == byHead_.end()) return out;
    char letter = 0;
    if (pos == "n") letter = 'n';
    else if (pos == "v") letter = 'v';
    else if (pos == "adj") letter = 'a';
    else if (pos == "adv") letter = 'd';
    for (size_t index : it->second) {
        const Line& l = lines_[index];
        // A katakana loanword of the English word teaches nothing.
        bool katakana = true;
        for (char32_t c : DecodeUtf8(l.form)) katakana = katakana && c >= 0x30A0 && c <= 0x30FF;
        if (katakana) continue;
        const Sense& first = l.senses.front();
        // "second (unit of time)" says which sense it is; "(one's parents')
        // home" is narrower than the word.
        const Gloss& named = first.glosses[firstWordGloss(first)];
        if (named.noteBefore || named.name) continue;
        if (!l.reading.empty() && romanise(l.reading) == english) continue;
        if (first.markedRegister) continue;  // 存じる is not how a learner says "know"
        if (letter && first.pos.find(letter) == std::string::npos) continue;
        if (std::find(out.begin(), out.end(), l.form) == out.end()) out.push_back(l.form);
    }
    return out;
}

}  // namespace veltara::content

namespace veltara::content {

bool EdictDictionary::GlossNear(std::string_view japanese, std::string_view english) const {
    // The words of english, the last less a final e or y ("happy" ->
    // "happ"), each opening a word of the gloss in a row: "happiness" for
    // "happy", "looking after" for "look after". Too short a stem would
    // find anything.
    std::vector<std::string> key = Split(GlossHead(english), " ");
    if (key.empty()) return false;
    std::string& last = key.back();
    if (last.size() > 3 && (last.back() == 'y' || last.back() == 'e')) last.pop_back();
    size_t letters = 0;
    for (const auto& k : key) letters += k.size();
    if (letters < 4) return false;
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return false;
    for (size_t index : it->second)
        for (const auto& sense : lines_[index].senses)
            for (const auto& g : sense.glosses) {
                std::vector<std::string> words;
                for (const auto& part : Split(g.head, " "))
                    for (const auto& w : Split(part, "-"))
                        if (!w.empty()) words.push_back(w);
                for (size_t i = 0; i + key.size() <= words.size(); ++i) {
                    bool all = true;
                    for (size_t j = 0; j < key.size() && all; ++j) all = words[i + j].rfind(key[j], 0) == 0;
                    if (all) return true;
                }
            }
    return false;
}

std::string EdictDictionary::HomophoneSpelling(std::string_view japanese) const {
    if (byForm_.count(std::string(japanese))) return {};
    const std::u32string chars = DecodeUtf8(japanese);
    if (chars.size() < 3) return {};  // too short: a neighbour is found for nearly anything
    std::string found;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!IsKanji(chars[i])) continue;
        const std::string kanji = EncodeUtf8(std::u32string(1, chars[i]));
        auto own = byForm_.find(kanji);
        if (own == byForm_.end()) continue;
        std::set<std::string> tried;
        for (size_t index : own->second) {
            // One kana is no test: counters and suffixes share them (日, 下: か).
            if (DecodeUtf8(lines_[index].reading).size() < 2) continue;
            auto same = kanjiByReading_.find(lines_[index].reading);
            if (same == kanjiByReading_.end()) continue;
            for (const std::string& other : same->second) {
                if (other == kanji || !tried.insert(other).second) continue;
                std::u32string candidate = chars;
                candidate[i] = DecodeUtf8(other).front();
                const std::string spelled = EncodeUtf8(candidate);
                if (!byForm_.count(spelled) || spelled == found) continue;
                if (!found.empty()) return {};  // two words could be meant
                found = spelled;
            }
        }
    }
    return found;
}

bool EdictDictionary::VulgarOnly(std::string_view japanese) const {
    // A form with a decent sense on another line is not vulgar only.
    return vulgarOnly_.count(std::string(japanese)) > 0 && !byForm_.count(std::string(japanese));
}

bool EdictDictionary::ScienceTermOnly(std::string_view japanese, std::string_view english) const {
    static const std::set<std::string, std::less<>> sciences{"math", "physics", "chem", "biol", "anat", "astron", "geol"};
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return false;
    bool term = false;
    for (size_t index : it->second)
        for (const Sense& sense : lines_[index].senses)
            for (const Gloss& g : sense.glosses) {
                if (g.head != english) continue;
                if (lines_[index].common || !sciences.count(g.field)) return false;
                term = true;
            }
    return term;
}

EdictWordClasses EdictDictionary::WordClasses(std::string_view japanese) const {
    EdictWordClasses out;
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return out;
    for (size_t index : it->second) {
        const EdictWordClasses& c = lines_[index].classes;
        out.known = true;
        out.noun = out.noun || c.noun;
        out.verb = out.verb || c.verb;
        out.suru = out.suru || c.suru;
        out.adjI = out.adjI || c.adjI;
        out.adjNa = out.adjNa || c.adjNa;
        out.adjNo = out.adjNo || c.adjNo;
    }
    return out;
}

bool EdictDictionary::IsReadingOf(std::string_view kana, std::string_view written) const {
    auto it = byForm_.find(std::string(written));
    if (it == byForm_.end()) return false;
    for (size_t index : it->second)
        if (lines_[index].written == written && lines_[index].reading == kana) return true;
    return false;
}

bool EdictDictionary::Deferential(std::string_view japanese, std::string_view english) const {
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return false;
    bool deferential = false;
    for (size_t index : it->second)
        for (const Sense& sense : lines_[index].senses)
            for (const Gloss& g : sense.glosses) {
                if (g.head != english) continue;
                // 大臣 read おとど is an honorific noun; 大臣 is still "minister".
                if (!sense.deferential || sense.pos.find_first_of("vs") == std::string::npos) return false;
                deferential = true;
            }
    return deferential;
}

std::string EdictDictionary::UsualKana(std::string_view written, std::string_view english) const {
    auto it = byForm_.find(std::string(written));
    if (it == byForm_.end()) return {};
    auto glosses = [&](const Line& l) {
        for (const Sense& sense : l.senses)
            for (const Gloss& g : sense.glosses)
                if (g.head == english || (g.head.size() == english.size() + 1 && g.head.back() == 's' &&
                                          g.head.compare(0, english.size(), english) == 0))
                    return true;
        return false;
    };
    // The lines that translate the English word decide (被る for "suffer"
    // is こうむる, not the common かぶる, "to wear"); among them the common
    // ones (頁 is ページ; its reading as a radical's name is rare); without
    // one, a single reading that is usually kana.
    std::vector<const Line*> common, all;
    for (int pass = 0; pass < 2 && all.empty(); ++pass)
        for (size_t index : it->second) {
            const Line& l = lines_[index];
            if (l.written != written || l.reading.empty()) continue;
            if (pass == 0 && (english.empty() || !glosses(l))) continue;
            all.push_back(&l);
            if (l.common) common.push_back(&l);
        }
    const auto& decisive = common.empty() ? all : common;
    if (decisive.empty() || (common.empty() && all.size() > 1)) return {};
    // form holds the reading exactly when the first sense is usually kana;
    // two common readings leave the kanji to tell them apart.
    for (const Line* l : decisive)
        if (l->form != l->reading || l->reading != decisive.front()->reading) return {};
    return decisive.front()->reading;
}

bool EdictDictionary::IsCommon(std::string_view japanese) const {
    auto it = byForm_.find(std::string(japanese));
    if (it == byForm_.end()) return false;
    for (size_t index : it->second)
        if (lines_[index].common) return true;
    return false;
}

bool EdictDictionary::SameWord(std::string_view a, std::string_view b) const {
    if (a == b) return true;
    auto linesOf = [&](std::string_view w) -> const std::vector<size_t>* {
        auto it = byForm_.find(std::string(w));
        return it == byForm_.end() ? nullptr : &it->second;
    };
    const auto* la = linesOf(a);
    const auto* lb = linesOf(b);
    if (!la || !lb) return false;
    auto firstHead = [&](const Line& l) { return l.senses.front().glosses[firstWordGloss(l.senses.front())].head; };
    // 感ずる is the literary form of 感じる.
    auto plainReading = [](std::string r) {
        static const std::string zuru = "ずる", jiru = "じる";
        if (r.size() > zuru.size() && r.compare(r.size() - zuru.size(), zuru.size(), zuru) == 0)
            r = r.substr(0, r.size() - zuru.size()) + jiru;
        for (std::string_view prefix : {"お", "ご"})
            if (r.size() > prefix.size() + 3 && r.compare(0, prefix.size(), prefix) == 0) return r.substr(prefix.size());
        return r;
    };
    for (size_t i : *la)
        for (size_t j : *lb) {
            const Line& x = lines_[i];
            const Line& y = lines_[j];
            const std::string rx = x.reading.empty() ? x.written : x.reading;
            const std::string ry = y.reading.empty() ? y.written : y.reading;
            if (plainReading(rx) == plainReading(ry) && firstHead(x) == firstHead(y)) return true;
        }
    return false;
}

}  // namespace veltara::content
