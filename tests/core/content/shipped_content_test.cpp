// The generated files in data/ as a learner gets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/content/sound_synth.h"
#include "core/util/utf8_text.h"
#include "core/speech/pronunciation.h"
#include "core/store/catalogue.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

// Every test resolves its files under the data directory of the source tree named by
// VELTARA_SOURCE_DIR, so the checks run against the files exactly as they sit in the tree.
const std::filesystem::path kData = std::filesystem::path(VELTARA_SOURCE_DIR) / "data";

// Reads one file from data/resource, decodes it and splits each line into fields. A file that
// cannot be read or decoded gives an empty list instead of a failure; tests that assert a minimum
// row count turn that into a failure, and the others pass vacuously.
std::vector<std::vector<std::string>> decodedLines(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    auto bytes = ReadFileBytes(kData / "resource" / name);
    if (!bytes) return rows;
    auto plain = DecodeText(*bytes);
    if (!plain) return rows;
    const auto lines = SplitLines(*plain);
    // The loop starts at index 1, so the file's first line is never treated as a data row.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        // Each field is copied into an owned std::string, so the rows stay valid after the decoded
        // text goes out of scope at return.
        for (auto f : SplitFields(lines[i])) fields.emplace_back(f);
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Field 1 holds the word and field 2 its pronunciation. Each pronunciation is walked token by
// token, and every token must map to a glyph.
TEST(ShippedContent, EveryPronunciationIsDrawable) {
    for (const char* name : {"TT_enc.dat", "DT_enc.dat"}) {
        const auto rows = decodedLines(name);
        ASSERT_GT(rows.size(), 1000u) << name;
        size_t withPronunciation = 0;
        for (const auto& f : rows) {
            // At least five fields are required because the meanings of these two files start at
            // field 4.
            ASSERT_GE(f.size(), 5u) << name;
            const std::string& p = f[2];
            if (!p.empty()) ++withPronunciation;
            for (size_t pos = 0; pos < p.size();) {
                const std::string token = NextPronunciationToken(p, pos);
                // An empty token would leave pos unchanged and loop forever, so it stops the test
                // at once.
                ASSERT_FALSE(token.empty());
                EXPECT_TRUE(GlyphOfToken(token).has_value()) << f[1] << ": " << token;
                pos += token.size();
            }
        }
        // Integer arithmetic with a strict comparison: for 2000 rows, 2000 * 95 / 100 is 1900, so
        // at least 1901 rows need a pronunciation.
        EXPECT_GT(withPronunciation, rows.size() * 95 / 100) << name;
    }
}

// firstMeaning is the index of the first meaning field in each file: 4 in the two word lists, 2 in
// the phrase and Italian files.
TEST(ShippedContent, WordsAreUniqueAndMeaningsJapanese) {
    const struct {
        const char* name;
        size_t firstMeaning;
    } files[] = {{"TT_enc.dat", 4}, {"DT_enc.dat", 4}, {"TJ_enc.dat", 2}, {"IT_enc.dat", 2}};
    std::set<std::string> english;
    for (const auto& file : files) {
        std::set<std::string> words;
        for (const auto& f : decodedLines(file.name)) {
            // Checking the size first keeps f[file.firstMeaning] in range.
            ASSERT_GT(f.size(), file.firstMeaning) << file.name;
            EXPECT_TRUE(words.insert(f[1]).second) << file.name << " repeats " << f[1];
            EXPECT_TRUE(ContainsJapanese(f[file.firstMeaning])) << file.name << " " << f[1];
            // Only rows with a number in field 0 from the two files whose meanings start at field
            // 4 share the english set. A numbered word in both TT_enc.dat and DT_enc.dat fails,
            // while an unnumbered row may repeat a word from the other file.
            if (file.firstMeaning == 4 && !f[0].empty()) {
                EXPECT_TRUE(english.insert(f[1]).second) << f[1] << " is asked in two files";
            }
        }
    }
}

// Sexual idioms were among the frequent subtitle phrases; none may reach the
// phrase file, in English or through their Japanese glosses.
TEST(ShippedContent, PhrasesHoldNoSexualIdioms) {
    // Phrases must not equal these exactly, but a gloss fails if it appears anywhere inside any
    // field from index 2 on.
    const std::set<std::string> phrases{"make love", "have sex", "get laid", "suck off"};
    const char* glosses[] = {"フェラ", "はめ倒す", "性交", "エッチ"};
    const auto rows = decodedLines("TJ_enc.dat");
    // The minimum row count also catches a file that could not be read, since decodedLines returns
    // an empty list then.
    ASSERT_GT(rows.size(), 900u);
    for (const auto& f : rows) {
        EXPECT_FALSE(phrases.count(f[1])) << f[1];
        for (size_t i = 2; i < f.size(); ++i)
            for (const char* g : glosses) EXPECT_EQ(f[i].find(g), std::string::npos) << f[1] << ": " << f[i];
    }
}

// Idioms by their idiomatic meaning, not word by word, and meanings that are
// clean Japanese: no misspelt proverb, no punctuation or stray space, no
// doubled する, no euphemism or jargon entry.
TEST(ShippedContent, PhrasesAreGlossedByTheirMeaning) {
    // Maps each phrase to its meanings in file order; if a phrase appeared twice, the later row
    // would replace the earlier one.
    std::map<std::string, std::vector<std::string>> byPhrase;
    for (const auto& f : decodedLines("TJ_enc.dat"))
        if (f.size() > 2) byPhrase[f[1]] = std::vector<std::string>(f.begin() + 2, f.end());
    // This counts distinct phrases, not rows.
    ASSERT_GT(byPhrase.size(), 900u);
    const struct {
        const char* phrase;
        const char* first;
    } idioms[] = {{"drop off", "降ろす"},
                  {"outside the box", "既成概念にとらわれずに"},
                  {"set in stone", "確定して変えられない"},
                  {"strike while the iron is hot", "鉄は熱いうちに打て"},
                  {"under @ thumb", "〜の言いなりになって"},
                  {"go over", "見直す"},
                  {"fair and square", "正々堂々と"}};
    for (const auto& i : idioms) {
        auto it = byPhrase.find(i.phrase);
        ASSERT_NE(it, byPhrase.end()) << i.phrase;
        // front() is safe because only rows with more than two fields enter the map, so every
        // phrase has at least one meaning.
        EXPECT_EQ(it->second.front(), i.first) << i.phrase;
    }
    for (const char* gone : {"number two", "open set", "or @", "what you see is what you get"})
        EXPECT_FALSE(byPhrase.count(gone)) << gone;
    for (const auto& [phrase, meanings] : byPhrase)
        for (const auto& m : meanings) {
            // Each forbidden string is searched for as a substring of every meaning; " " is a
            // plain ASCII space.
            for (const char* bad : {"膳は急げ", "文珠", "。", "！", " ", "するする"})
                EXPECT_EQ(m.find(bad), std::string::npos) << phrase << ": " << m;
        }
}

// A first run reads the bundled site catalogue: it must name the shipped files
// with their real totals, and the file switched on by default must be there.
TEST(ShippedContent, BundledSiteCatalogueDescribesTheShippedFiles) {
    SiteCatalogue site;
    ReadSiteCatalogue(kData / "site" / "Programs" / "FileInfo_SITE.dat", site);
    const struct {
        int slot;
        const char* code;
        const char* file;
    } shipped[] = {{6, "TT", "TT_enc.dat"}, {7, "TJ", "TJ_enc.dat"}, {8, "IT", "IT_enc.dat"}, {27, "DT", "DT_enc.dat"}};
    for (const auto& s : shipped) {
        // The slot number indexes Entries directly, so each shipped file must sit at exactly that
        // position in the catalogue.
        const TDBF& e = site.Entries[static_cast<size_t>(s.slot)];
        EXPECT_EQ(e.Code, s.code);
        EXPECT_GT(e.Version, 0) << s.code;
        const auto rows = decodedLines(s.file);
        // A row counts as numbered when field 0 is non-empty. TangoTotal must equal that count,
        // and DBTangoTotal must equal all rows, numbered or not.
        int numbered = 0;
        for (const auto& f : rows)
            if (!f[0].empty()) ++numbered;
        EXPECT_EQ(e.TangoTotal, numbered) << s.code;
        EXPECT_EQ(e.DBTangoTotal, static_cast<int>(rows.size())) << s.code;
        EXPECT_TRUE(ContainsJapanese(e.Title)) << s.code;
    }
    EXPECT_EQ(site.Entries[6].Title, "英単語 3000");
    auto defaultOn = ReadFileBytes(kData / "Default_ON.dat");
    ASSERT_TRUE(defaultOn);
    // The first two bytes of Default_ON.dat must equal the code in slot 6, which the table above
    // fixes as "TT".
    EXPECT_EQ(defaultOn->substr(0, 2), site.Entries[6].Code);
    EXPECT_GE(site.QuoteVersion, 201);
}

// Each sound file must equal, byte for byte, what the synthesiser produces now. Any change to
// SynthesiseSound or EncodeWave therefore needs the files to be regenerated.
TEST(ShippedContent, SoundFilesMatchTheGenerator) {
    for (const std::string& name : SoundEffectNames()) {
        auto bytes = ReadFileBytes(kData / "resource" / (name + ".dat"));
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(*bytes, EncodeWave(SynthesiseSound(name), kSoundSampleRate)) << name;
    }
}

}  // namespace
}  // namespace veltara::content

namespace veltara::content {
namespace {

// Syllable nuclei of a notation: runs of vowel glyphs count once ("ai").
int notationSyllables(const std::string& notation) {
    // A token counts as a vowel when it is a bare vowel letter, or a bracketed glyph whose core is
    // in the list once its brackets and trailing stress marks are removed. Worked example for
    // "t[a!]ig[E2]": [a!] starts a run (1), i continues it, g ends it, and [E2] becomes "E" and
    // starts a second run (2).
    static const std::set<std::string> vowels{"a", "e", "i", "o", "u"};
    int n = 0;
    bool inVowel = false;
    for (size_t pos = 0; pos < notation.size();) {
        const std::string t = NextPronunciationToken(notation, pos);
        pos += t.size();
        std::string core = t;
        // The brackets are stripped only from tokens longer than two characters, so "[A2]" gives
        // "A2" and the loop below then strips it to "A".
        if (core.size() > 2 && core.front() == '[') core = core.substr(1, core.size() - 2);
        while (!core.empty() && (core.back() == '!' || core.back() == '2')) core.pop_back();
        if (!core.empty() && core.back() == '!') core.pop_back();
        const bool vowel = vowels.count(t) || (t.front() == '[' && t != "[k0]" && t != "[k0()]" &&
                                               (vowels.count(core) || core == "A" || core == "A2" || core == "ae" ||
                                                core == "E" || core == "E2" || core == "E3" || core == "O" ||
                                                core == "oe" || core == "U" || core == "I" || core == "O_A" ||
                                                core == "E()"));
        // A run of vowel tokens adds one syllable, at its first vowel.
        if (vowel && !inVowel) ++n;
        // [k0] leaves inVowel as it is, so in "w[E2!][k0]k" the vowel is counted once and [k0]
        // neither continues nor breaks the run.
        if (t != "[k0]") inVowel = vowel;
    }
    return n;
}

// Removes one trailing digit from 1 to 3, so "bow2" becomes "bow". "bow12" only loses its 2, and a
// 4 or any other digit is kept.
std::string plain(const std::string& word) {
    if (!word.empty() && word.back() >= '1' && word.back() <= '3') return word.substr(0, word.size() - 1);
    return word;
}

// The size check comes first so that the offset s.size() - suffix.size() cannot wrap around below
// zero.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// General American throughout: rhotic, no "j" glide after t/d/n/s in a
// stressed syllable, no British "o" of "lot", a main stress on every word of
// two or more syllables.
TEST(ShippedContent, PronunciationsAreGeneralAmerican) {
    for (const char* name : {"TT_enc.dat", "DT_enc.dat"}) {
        for (const auto& f : decodedLines(name)) {
            const std::string word = plain(f[1]);
            const std::string& p = f[2];
            if (p.empty()) continue;
            // "[O_A" is the glyph for the British ɒ, so it must not appear anywhere in a
            // pronunciation.
            EXPECT_EQ(p.find("[O_A"), std::string::npos) << name << " " << word << ": " << p;
            // A '!' counts as main stress unless a '2' follows it. "[O!2]" alone does not satisfy
            // the check, while "[I]nf[O!2]rm[e!]i" does through [e!].
            if (notationSyllables(p) >= 2) {
                bool primary = false;
                for (size_t at = p.find('!'); at != std::string::npos; at = p.find('!', at + 1))
                    primary = primary || p.compare(at, 2, "!2") != 0;
                EXPECT_TRUE(primary) << name << " " << word << " has no main stress: " << p;
            }
            // (The n of "un-" and the j after it belong to two syllables.)
            const size_t from = word.rfind("un", 0) == 0 && p.rfind("[A2]n", 0) == 0 ? 5 : 0;
            // These patterns need a stressed u or an optional j, so they catch the glide in
            // stressed syllables of any length.
            for (const char* yod : {"tj[u!", "dj[u!", "nj[u!", "sj[u!", "zj[u!", "lj[u!", "t[j()]", "d[j()]", "n[j()]", "s[j()]"})
                EXPECT_EQ(p.find(yod, from), std::string::npos) << name << " " << word << ": " << p;
            // A one-syllable pronunciation may carry no '!' at all (the reference "tˈaɪm" becomes
            // "taim"), so the unstressed spellings of the glide are checked for such words as
            // well.
            if (notationSyllables(p) == 1) {
                for (const char* yod : {"tju", "dju", "nju", "sju"})
                    EXPECT_EQ(p.find(yod), std::string::npos) << name << " " << word << ": " << p;
            }
            // No doubled r (the synthesiser's "ʊɹɹ"), no glide after an affricate.
            EXPECT_EQ(p.find("rr"), std::string::npos) << name << " " << word << ": " << p;
            // "[dz]" is the affricate glyph, and no j may follow it.
            EXPECT_EQ(p.find("[dz]j"), std::string::npos) << name << " " << word << ": " << p;
            // A word spelled with a final r sound keeps it.
            for (const char* ending : {"er", "or", "ar", "ure", "ore", "ire", "eer", "ear", "air"}) {
                if (!endsWith(word, ending)) continue;
                std::string tail = p;
                while (endsWith(tail, "[k0]")) tail.resize(tail.size() - 4);
                const bool rhotic = endsWith(tail, "r") || endsWith(tail, "[E2]") || endsWith(tail, "[E2!]") ||
                                    endsWith(tail, "[E2!2]");
                EXPECT_TRUE(rhotic) << name << " " << word << " drops its r: " << p;
            }
        }
    }
}

// American spellings, no vulgar words, and the everyday core a learner
// expects from the basic list.
TEST(ShippedContent, WordListsHoldTheEverydayCoreInAmericanSpelling) {
    const std::set<std::string> british{"colour", "favour", "honour", "humour", "labour", "neighbour", "behaviour",
                                        "harbour", "rumour", "flavour", "armour", "centre", "theatre", "metre",
                                        "practise", "realise", "organise", "recognise", "apologise", "defence",
                                        "offence", "grey", "programme", "travelled", "jewellery", "organisation"};
    const std::set<std::string> vulgar{"boob", "boobs", "willy", "mara", "fuck", "shit", "cunt", "pussy", "whore",
                                       "porn", "horny", "sexy", "stripper", "condom", "orgasm", "erotic", "lust",
                                       "pervert", "prostitute", "rapist"};
    // These are exact matches against whole meaning fields, unlike the substring search used for
    // the phrase glosses.
    const std::set<std::string> vulgarMeanings{"おっぱい", "ぱいぱい", "ぱいおつ", "ちんちん", "魔羅", "睾丸",
                                               "まぐわい", "男根", "手込め", "アクメ", "エーブイ", "未通女"};
    // Only numbered rows of TT_enc.dat go into the basic list checked at the end.
    std::set<std::string> basic;
    for (const char* name : {"TT_enc.dat", "DT_enc.dat", "ENG_Quote_enc.dat"}) {
        const auto rows = decodedLines(name);
        ASSERT_GT(rows.size(), 1000u) << name;
        for (const auto& f : rows) {
            // In the quotation list the word is field 0 and the meanings start at field 1; in the
            // others the word is field 1 and the meanings start at field 4.
            const bool quote = std::string(name) == "ENG_Quote_enc.dat";
            // The quotation list has no number field.
            const std::string word = plain(quote ? f[0] : f[1]);
            EXPECT_FALSE(british.count(word)) << name << " spells " << word << " the British way";
            EXPECT_FALSE(endsWith(word, "isation")) << name << " " << word;
            EXPECT_FALSE(vulgar.count(word)) << name << " " << word;
            for (size_t i = quote ? 1 : 4; i < f.size(); ++i) {
                std::string m = f[i];
                // A single leading letter from a to z is removed before the lookup, so a meaning
                // stored with such a prefix is still caught.
                if (!m.empty() && m.front() >= 'a' && m.front() <= 'z') m.erase(0, 1);
                EXPECT_FALSE(vulgarMeanings.count(m)) << name << " " << word << ": " << m;
            }
            if (std::string(name) == "TT_enc.dat" && !f[0].empty()) basic.insert(word);
        }
    }
    // The lookup is case-sensitive and follows plain(), so names of days and months must be stored
    // capitalised and without a trailing digit.
    for (const char* w : {"because", "hello", "sick", "tired", "near", "yes", "okay", "one", "two", "three", "four",
                          "five", "six", "seven", "eight", "nine", "ten", "hundred", "thousand", "million",
                          "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "January",
                          "February", "March", "April", "May", "June", "July", "August", "September", "October",
                          "November", "December"})
        EXPECT_TRUE(basic.count(w)) << w << " is missing from the basic list";
    // Surnames the films use more than the trades they name.
    for (const char* w : {"smith", "miller", "cooper", "mason", "turner", "fisher", "fowler", "tanner"})
        EXPECT_FALSE(basic.count(w)) << w;
}

}  // namespace
}  // namespace veltara::content
