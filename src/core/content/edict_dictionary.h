#pragma once
// Reads EDICT, the EDRDG's Japanese-English dictionary (Debian package
// "edict", EUC-JP text), one line per written form and reading:
//
//   得る [える] /(v1,vt) (1) to get/to earn/.../(v1,vt) (2) to understand/.../(P)/
//
// It serves as a reverse check on the English-Japanese data, which is
// machine-aligned from translation tables and sometimes wrong ("get" -> 脱ぐ):
// a Japanese meaning is well supported when EDICT glosses that Japanese word
// with the English word itself, and better still when EDICT marks the line
// (P), a common word.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace veltara::content {

// How EDICT judges "English word w means Japanese word m".
enum class EdictSupport {
    Contradicted,  // EDICT knows m, but not as w (or only as a rare reading
                   // while m's common reading means something else)
    Unknown,       // EDICT does not know m
    Qualified,     // a gloss of m is w narrowed by a note ("mule (type of shoe)")
    Listed,        // a gloss of m is exactly w
    Common,        // ... on a line marked (P), in its first sense
    Primary,       // ... as the first gloss of that sense ("to get" for 得る)
};

// The word classes EDICT gives a Japanese word on any of its lines.
struct EdictWordClasses {
    bool known = false;
    bool noun = false;
    bool verb = false;   // a verb of its own (v1, v5*, vk, ...)
    bool suru = false;   // a noun that takes する (vs)
    bool adjI = false;   // an い adjective
    bool adjNa = false;  // takes な before a noun
    bool adjNo = false;  // takes の before a noun
};

class EdictDictionary {
public:
    // Loads the file; EUC-JP (as Debian ships it) is converted, UTF-8 is
    // taken as is. Nothing with error on a missing or unreadable file.
    static std::optional<EdictDictionary> Load(const std::string& path, std::string& error);
    // From UTF-8 text already in memory.
    static EdictDictionary FromText(std::string_view utf8);

    bool empty() const { return byForm_.empty(); }

    // pos is the English part of speech ("n", "v", "adj", "adv"; empty for any).
    EdictSupport Support(std::string_view japanese, std::string_view english, std::string_view pos) const;

    // Common Japanese words (lines marked (P)) whose first sense opens with
    // english as its first gloss (a note after it allowed), in the part of
    // speech given:
    // the everyday translations the English data may have missed
    // ("doctor" -> 医者). Written form, or the reading for words usually
    // written in kana.
    std::vector<std::string> CommonWordsFor(std::string_view english, std::string_view pos) const;

    // The plain heads of every English gloss EDICT gives the Japanese word
    // (written form or reading), in file order, each once.
    std::vector<std::string> GlossHeadsOf(std::string_view japanese) const;

    // The plain head of an English gloss: notes in parentheses, a leading
    // "to " (verbs) and articles dropped, lower case. qualified tells whether
    // a note was dropped, noteBefore whether a note of several words stood
    // before the word.
    static std::string GlossHead(std::string_view gloss, bool* qualified = nullptr, bool* noteBefore = nullptr);

    // Whether kana is the reading of the written form (いく and 行く): the
    // same word twice for a learner.
    bool IsReadingOf(std::string_view kana, std::string_view written) const;

    // Whether a gloss of japanese holds a word made from english ("幸せ":
    // "happiness" for "happy"; "学年": "school year" for "year"): the
    // translation of a related word rather than of something else.
    bool GlossNear(std::string_view japanese, std::string_view english) const;

    // What EDICT says japanese is (written form or reading, exactly).
    EdictWordClasses WordClasses(std::string_view japanese) const;

    // Whether EDICT gives japanese for english only as honorific or humble
    // speech (いらっしゃる, 参る, 申し上げる for "go", "come", "say"): right,
    // but not the word a learner needs. Humble nouns (父, 母: one's own
    // family) are the plain words and do not count.
    bool Deferential(std::string_view japanese, std::string_view english) const;

    // The kana a kanji spelling is usually written in (曾て -> かつて, 頁 ->
    // ページ, 若しや -> もしや): EDICT marks its first sense "usually kana".
    // Empty when it is not, or when the readings leave the choice open.
    // english, when given, chooses among readings: the lines glossing it.
    std::string UsualKana(std::string_view written, std::string_view english = {}) const;

    // Whether any line of japanese is marked common (P).
    bool IsCommon(std::string_view japanese) const;

    // Whether a and b are spellings of one word: the same reading (or one
    // with the polite prefix お/ご) and the same first meaning (見つける and
    // 見付ける; 買い得 and お買い得; 感じる and 感ずる).
    bool SameWord(std::string_view a, std::string_view b) const;

    // The spelling EDICT knows of a form it does not know, when one kanji
    // of it stands for another of the same reading ("膳は急げ" for
    // "善は急げ": 膳 and 善 are both ぜん) and only one such spelling is
    // an EDICT word; empty otherwise.
    std::string HomophoneSpelling(std::string_view japanese) const;

    // Whether EDICT knows japanese only in vulgar or sexual senses (手コキ,
    // やり逃げ): no meaning for a learner, whatever the English data says.
    bool VulgarOnly(std::string_view japanese) const;

    // Whether EDICT glosses japanese as english only as a term of one of
    // the sciences it labels (math, physics, chem, biol, anat, astron,
    // geol), on lines not marked common: "開集合", "(math) open set".
    bool ScienceTermOnly(std::string_view japanese, std::string_view english) const;

private:
    struct Gloss {
        std::string head;
        bool qualified = false;
        bool noteBefore = false;
        bool name = false;  // capitalised: a name such as a zodiac sign
        std::string field;  // the one-word label before it ("math" in "(math) open set")
    };
    struct Sense {
        std::string pos;  // letters n, v, a(djective), d (adverb), s (noun taking する), e.g. "ns"
        std::vector<Gloss> glosses;
        bool markedRegister = false;  // honorific, polite or colloquial speech, humble verbs
        bool deferential = false;     // honorific, or a humble verb
    };
    struct Line {
        std::string form;  // how a learner sees the word
        std::string written, reading;
        bool common = false;
        EdictWordClasses classes;
        std::vector<Sense> senses;
    };
    static size_t firstWordGloss(const Sense& sense);

    std::vector<Line> lines_;
    std::unordered_map<std::string, std::vector<size_t>> byForm_;     // written form or reading -> lines
    std::unordered_map<std::string, std::vector<size_t>> byHead_;     // gloss head -> common lines
    std::unordered_map<std::string, std::vector<std::string>> kanjiByReading_;  // reading -> single kanji
    std::unordered_set<std::string> vulgarOnly_;  // forms whose every sense is vulgar or sexual
};

}  // namespace veltara::content
