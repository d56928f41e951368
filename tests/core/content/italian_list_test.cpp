// The Italian list's own rules: lemmas from word forms, frequencies counted
// by lemma, the words left out, the reviewed corrections, and the check of
// the machine-aligned Italian-Japanese meanings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/content/italian_lemmas.h"
#include "core/content/word_list_files.h"
#include "core/content/word_lists.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

const std::filesystem::path kItalian = VELTARA_TEST_DATA_DIR "/content/italian";

// The fixture's excerpts of the Morph-it! data (verbs andare, vedere,
// servire; a few nouns and one participle) plus the auxiliaries.
ItalianLemmas fixtureLemmas() {
    ItalianLemmas lemmas;
    std::string error;
    auto verbs = ReadFileBytes(kItalian / "verbs.json");
    auto nouns = ReadFileBytes(kItalian / "nouns.json");
    auto adjectives = ReadFileBytes(kItalian / "adjectives.json");
    EXPECT_TRUE(verbs && nouns && adjectives);
    EXPECT_TRUE(lemmas.AddVerbs(verbs.value_or(""), error)) << error;
    EXPECT_TRUE(lemmas.AddFormsOfLemmas(nouns.value_or(""), ItalianWordClass::Noun, error)) << error;
    EXPECT_TRUE(lemmas.AddFormsOfLemmas(adjectives.value_or(""), ItalianWordClass::Adjective, error)) << error;
    lemmas.AddAuxiliaries();
    return lemmas;
}

TEST(ItalianLemmas, ReducesFormsToTheirLemmas) {
    const ItalianLemmas lemmas = fixtureLemmas();
    const struct {
        const char* form;
        std::vector<std::string> lemmas;
    } cases[] = {
        {"vado", {"andare"}},         // present
        {"andavamo", {"andare"}},     // imperfect
        {"andranno", {"andare"}},     // future
        {"vedesse", {"vedere"}},      // subjunctive
        {"veduto", {"vedere"}},       // participle
        {"servito", {"servire"}},     // participle from the adjective list
        {"case", {"casa"}},           // plural noun
        {"cani", {"cane"}},
        {"ore", {"ora"}},
        {"è", {"essere"}},            // auxiliaries the verb list leaves out
        {"sarebbero", {"essere"}},
        {"hanno", {"avere"}},
        {"vederti", {"vedere"}},      // infinitive + pronoun
        {"andarci", {"andare"}},
        {"andarcene", {"andare"}},    // two pronouns
        {"servirglielo", {"servire"}},
        {"vallo", {"andare"}},        // imperative doubling the pronoun's consonant
        {"vedendolo", {}},            // gerund the excerpt does not list
        {"casalo", {}},               // a noun takes no pronoun
        {"xyz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(lemmas.LemmasOf(c.form), c.lemmas) << c.form;
    EXPECT_TRUE(lemmas.IsVerb("andare"));
    EXPECT_TRUE(lemmas.IsNoun("casa"));
    EXPECT_FALSE(lemmas.IsVerb("casa"));
    EXPECT_TRUE(lemmas.IsLemma("essere"));
    EXPECT_FALSE(lemmas.IsLemma("vado"));
}

TEST(ItalianLemmas, RefusesDamagedJson) {
    ItalianLemmas lemmas;
    std::string error;
    for (const char* bad : {"", "[]", "{\"parlare\": {\"ind\": \"parlo\"", "{\"a\" \"b\"}", "{\"a\": [\"b\",]}"}) {
        error.clear();
        EXPECT_FALSE(lemmas.AddVerbs(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(lemmas.AddFormsOfLemmas("{\"belle\": [\"bello\", false], \"brutte\": [\"brutto\", null]}",
                                        ItalianWordClass::Adjective, error))
        << error;
    EXPECT_EQ(lemmas.LemmasOf("belle"), std::vector<std::string>{"bello"});
    EXPECT_TRUE(lemmas.IsAdjective("brutto"));
}

TEST(ItalianLemmas, CountsFrequenciesByLemma) {
    ItalianLemmas lemmas;
    lemmas.Add("sono", "essere", ItalianWordClass::Verb);
    lemmas.Add("era", "essere", ItalianWordClass::Verb);
    lemmas.Add("era", "era", ItalianWordClass::Noun);
    lemmas.Add("grazie", "grazia", ItalianWordClass::Noun);
    lemmas.Add("casa", "casa", ItalianWordClass::Noun);
    lemmas.Add("case", "casa", ItalianWordClass::Noun);
    const std::vector<WordCount> forms{{"sono", 1000}, {"grazie", 400}, {"era", 300}, {"casa", 90},
                                       {"grazia", 20}, {"case", 10},    {"ciao", 5},  {"nonsense", 3}};
    const std::set<std::string> headwords{"era", "grazie", "grazia", "casa", "ciao"};
    const auto counted =
        CountItalianLemmas(forms, lemmas, [&](const std::string& w) { return headwords.count(w) > 0; });
    std::map<std::string, double> count;
    std::vector<std::string> order;
    for (const auto& c : counted) {
        count[c.lemma] = c.count;
        order.push_back(c.lemma);
    }
    // "era" is shared by the weight of what each lemma shows unambiguously
    // (essere 1000 + 1, the noun era 0 + 1 raised to half the form's count as
    // a headword of its own).
    EXPECT_DOUBLE_EQ(count["essere"], 1000 + 300.0 * 1001 / (1001 + 150));
    EXPECT_DOUBLE_EQ(count["era"], 300.0 * 150 / (1001 + 150));
    // "grazie" is a word of its own more than the plural of grazia (20 + 1).
    EXPECT_DOUBLE_EQ(count["grazie"], 400.0 * 200 / (200 + 21));
    EXPECT_DOUBLE_EQ(count["grazia"], 20 + 400.0 * 21 / (200 + 21));
    EXPECT_DOUBLE_EQ(count["casa"], 100);
    EXPECT_DOUBLE_EQ(count["ciao"], 5);                 // unknown to the lexicon, but a headword
    EXPECT_EQ(count.count("nonsense"), 0u);              // neither
    EXPECT_EQ(count.count("case"), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"essere", "grazie", "casa", "grazia", "era", "ciao"}));
}

TEST(ItalianLemmas, ReadsTheFrequencyLines) {
    std::string error;
    auto parsed = ParseFrequencyLines("e 7389373\nnon 6257811\r\n\nl' 1819882\n", error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0].word, "e");
    EXPECT_EQ((*parsed)[0].count, 7389373);
    EXPECT_EQ((*parsed)[2].word, "l'");
    EXPECT_EQ((*parsed)[2].count, 1819882);
    for (const char* bad : {"casa\n", "casa dieci\n", "casa 12x\n", " 12\n", "casa 99999999999999999999\n"}) {
        error.clear();
        EXPECT_FALSE(ParseFrequencyLines(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad << ": " << error;
    }
}

TEST(ItalianWords, LeavesOutGrammarVulgarAndEnglishWords) {
    const struct {
        const char* word;
        bool grammar, vulgar, english;
    } cases[] = {
        {"della", true, false, false},     {"gli", true, false, false},      {"che", true, false, false},
        {"casa", false, false, false},     {"perché", false, false, false},  {"tutto", false, false, false},
        {"sborrare", false, true, false},  {"sburrare", false, true, false},  {"incazzato", false, true, false},
        {"stronzo", false, true, false},   {"vaffanculo", false, true, false}, {"puttana", false, true, false},
        {"tetto", false, false, false},    {"calcolo", false, false, false}, {"muscolo", false, false, false},
        {"scopa", false, false, false},    {"fico", false, false, false},    {"concerto", false, false, false},
        {"pornografia", false, true, false}, {"sessuale", false, true, false}, {"analisi", false, false, false},
        {"okay", false, false, true},      {"hey", false, false, true},      {"ciao", false, false, false},
        {"uno", false, false, false},      {"una", true, false, false},      {"un", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsItalianGrammarWord(c.word), c.grammar) << c.word;
        EXPECT_EQ(IsItalianVulgarWord(c.word), c.vulgar) << c.word;
        EXPECT_EQ(IsEnglishInterjection(c.word), c.english) << c.word;
    }
}

TEST(ItalianOverrides, ReadsTheReviewedTable) {
    std::string error;
    auto table = ParseItalianOverrides(
        "# comment\npiano\tnピアノ;n階 ; d静かに\tthe sources give 平\n\nsborrare\tdrop\tvulgar\n", error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0].word, "piano");
    EXPECT_EQ((*table)[0].meanings, (std::vector<std::string>{"nピアノ", "n階", "d静かに"}));
    EXPECT_EQ((*table)[0].reason, "the sources give 平");
    EXPECT_TRUE((*table)[1].meanings.empty());
    const struct {
        const char* text;
        const char* complaint;
    } bad[] = {
        {"piano\tnピアノ\n", "not word, meanings and reason"},          // no reason
        {"piano\tnピアノ\t\n", "not word, meanings and reason"},        // empty reason
        {"piano\tピアノ\twhy\n", "bad meaning"},                         // no part-of-speech letter
        {"piano\tmピアノ\twhy\n", "bad meaning"},                        // a label letter
        {"piano\tnpiano\twhy\n", "bad meaning"},                         // no Japanese
        {"piano\tn一;n二;n三;n四;n五\twhy\n", "more than four"},
        {"piano\tnピアノ\twhy\npiano\tdrop\tanother review\n", "line 2: piano is reviewed on line 1"},
        {"eternita\u0300\tn永遠\twhy\n", "combining accent"},
    };
    for (const auto& b : bad) {
        error.clear();
        EXPECT_FALSE(ParseItalianOverrides(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.complaint), std::string::npos) << b.text << ": " << error;
    }
}

// A small world built from real dictionary lines: the Italian-Japanese
// article of each word as WikDict has it (impedire -> 禁じる, assegno ->
// チェック, piano -> 平 and 取り除く), the Italian-English translations, the
// English-Japanese articles of those translations and the EDICT lines.
struct Dict {
    std::string index, body;
    void add(const std::string& head, const std::string& article) {
        static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        auto num = [](size_t n) {
            std::string s;
            do {
                s.insert(s.begin(), b64[n % 64]);
                n /= 64;
            } while (n);
            return s;
        };
        index += head + "\t" + num(body.size()) + "\t" + num(article.size()) + "\n";
        body += article;
    }
    DictdDictionary load() const {
        std::string error;
        auto d = DictdDictionary::FromText(index, body, error);
        EXPECT_TRUE(d) << error;
        return d ? *d : DictdDictionary{};
    }
};

// The sources of a small world of real dictionary lines, and the Italian
// list built from them: word -> meanings.
WordListSources worldOf(const DictdDictionary& ij, const DictdDictionary& ie, const DictdDictionary& ej,
                        const EdictDictionary& edict, const ItalianLemmas& lemmas) {
    WordListSources src;
    src.englishJapanese = &ej;
    src.italianJapanese = &ij;
    src.italianEnglish = &ie;
    src.edict = &edict;
    src.italianLemmas = &lemmas;
    return src;
}

std::map<std::string, std::vector<std::string>> italianMeanings(const WordListSources& src) {
    WordListSizes sizes;
    sizes.basic = 2;
    sizes.advanced = 1;
    sizes.phrases = 0;
    sizes.italian = 10;
    std::map<std::string, std::vector<std::string>> m;
    for (const auto& e : BuildWordLists(src, sizes).italian) m[e.word] = e.meanings;
    return m;
}

TEST(ItalianList, ChecksTheItalianJapaneseMeanings) {
    Dict itaJpn, itaEng, engJpn;
    itaJpn.add("impedire", "impedire //impeˈdire// <v>\n禁じる\n");
    itaJpn.add("assegno", "assegno //asˈseɲɲo// <n>\nチェック\n");
    itaJpn.add("piano",
               "piano //'pjano// <n>\n1. 予定\nche ha superficie uniforme\n4. 取り除く\nlinguaggio: chiaro\n"
               "6. ピアノ\nmusica\n7. 平\npercorso:agevole\n");
    itaJpn.add("sborrare", "sborrare // // <v>\n行く\n");
    itaEng.add("impedire", "impedire /impedˈire/\nbar, hinder, inhibit, prevent\n");
    itaEng.add("assegno", "assegno /assˈeɲɲo/\ncheck, cheque\n");
    itaEng.add("piano", "piano /pjˈano/\n1. even, flat, level, smooth\n2. plain\n3. floor, storey, story\n");
    engJpn.add("prevent", "prevent //pɹɪˈvɛnt// <v>\n妨げる, 予防\nto keep from happening\n");
    engJpn.add("hinder", "hinder //ˈhɪndɚ// <v>\n妨げる\nto delay or impede\n");
    engJpn.add("cheque", "cheque //t͡ʃɛk// <n>\n小切手, チェック\na note promising to pay money\n");
    engJpn.add("check", "check //t͡ʃɛk// <n>\n1. 勘定\nbill\n2. 王手\nchess\n");
    engJpn.add("plain", "plain //pleɪn// <adj>\n平, 明白\nsimple\n");
    const EdictDictionary edict = EdictDictionary::FromText(
        "禁じる [きんじる] /(v1,vt) to prohibit/(P)/\n"
        "妨げる [さまたげる] /(v1,vt) to disturb/to prevent/to obstruct/to hinder/(P)/\n"
        "予防 [よぼう] /(n,vs) prevention/precaution/protection against/(P)/\n"
        "小切手 [こぎって] /(n) cheque/check/(P)/\n"
        "チェック /(n,adj-no) (1) check/plaid/(n) (3) check (banking)/cheque/(P)/\n"
        "王手 [おうて] /(n) check (chess)/(P)/\n"
        "ピアノ /(n) (music) piano (ita:)/(P)/\n"
        "平 [ひら] /(n) (1) something broad and flat/(adj-no) (2) common/ordinary/plain/\n"
        "取り除く [とりのぞく] /(v5k,vt) to remove/to take away/(P)/\n"
        "行く [いく] /(v5k-s,vi) to go/(P)/\n");
    const DictdDictionary ij = itaJpn.load(), ie = itaEng.load(), ej = engJpn.load();
    ItalianLemmas lemmas;
    for (const char* w : {"impedire", "sborrare"}) lemmas.Add(w, w, ItalianWordClass::Verb);
    for (const char* w : {"assegno", "piano"}) lemmas.Add(w, w, ItalianWordClass::Noun);
    WordListSources src = worldOf(ij, ie, ej, edict, lemmas);
    src.englishFrequencies = {{"check", 50}, {"plain", 40}, {"prevent", 30}, {"hinder", 20}, {"cheque", 10}};
    src.italianFrequencies = {{"sborrare", 900}, {"piano", 500}, {"assegno", 300}, {"impedire", 200}};
    const auto built = italianMeanings(src);
    // 禁じる is "to prohibit": no translation says so; 妨げる is what
    // prevent and hinder share. チェック is a cheque only in EDICT's third
    // sense, and 小切手 is what check and cheque share: the Japanese word
    // leads, the loanword beside it goes.
    EXPECT_EQ(built.at("impedire"), std::vector<std::string>{"v妨げる"});
    EXPECT_EQ(built.at("assegno"), std::vector<std::string>{"n小切手"});
    EXPECT_EQ(built.count("sborrare"), 0u);  // vulgar, whatever it is glossed with
    // 取り除く has no support; 平 has ("plain": EDICT's "common, plain"),
    // and ピアノ loses to it as a loanword beside a Japanese word: what the
    // sources cannot decide, the reviewed table does.
    EXPECT_EQ(built.at("piano"), std::vector<std::string>{"n平"});

    // The reviewed correction decides piano, and "drop" removes a word.
    src.italianOverrides = {{"piano", {"nピアノ", "n階", "n計画", "d静かに"}, "reviewed"},
                            {"assegno", {}, "reviewed"}};
    const auto corrected = italianMeanings(src);
    EXPECT_EQ(corrected.at("piano"), (std::vector<std::string>{"nピアノ", "n階", "n計画", "d静かに"}));
    EXPECT_EQ(corrected.count("assegno"), 0u);
    EXPECT_EQ(corrected.at("impedire"), std::vector<std::string>{"v妨げる"});
}

// Meanings take the Italian word's part of speech, and the first
// translation names the main sense; real WikDict, FreeDict and EDICT lines.
TEST(ItalianList, FitsMeaningsToThePartOfSpeech) {
    Dict itaJpn, itaEng, engJpn;
    itaJpn.add("appuntamento", "appuntamento // // <n>\n1. アポ\nincontro prefissato\n2. 待ち合わせる\nincontro\n");
    itaJpn.add("serio", "serio /sˈɛrio/ <adj>\n真剣\ngrave, preoccupante\n");
    itaJpn.add("studiare", "studiare // // <v>\n1. 勉強\nimparare\n");
    itaJpn.add("amico", "amico /amˈiko/ <adj>\n1. 友人\n");
    itaJpn.add("nero", "nero // // <n>\n1. 黒い, 黒\ndi colore nero\n");
    itaJpn.add("francamente", "francamente //fraŋka'mente// <adv>\n正直\n");
    itaEng.add("appuntamento", "appuntamento /apːʊntamˈento/\nappointment, date, rendezvous\n");
    itaEng.add("serio", "serio /sˈɛrio/\nearnest, serious, staid\n");
    itaEng.add("studiare", "studiare /stʊdjˈare/\nstudy\n");
    itaEng.add("amico", "amico /amˈiko/\nfriend\n");
    itaEng.add("nero", "nero /nˈero/\n1. black\n");
    itaEng.add("chiave", "chiave /kjˈave/\n1. key, wrench\n2. adjustable wrench, spanner\n");
    itaEng.add("francamente", "francamente /frankamˈente/\nfrankly, honestly\n");
    engJpn.add("appointment", "appointment //əˈpɔɪntmənt// <n>\n約束\nan arrangement to meet\n");
    engJpn.add("date", "date //deɪt// <n>\n1. 日付\nday\n2. 約束\nmeeting\n");
    engJpn.add("study", "study //ˈstʌdi// <v>\n勉強, 学ぶ\nto learn\n");
    engJpn.add("friend", "friend //fɹɛnd// <n>\n友人, 友\na person one likes\n");
    engJpn.add("black", "black //blæk// <adj>\n黒い, 黒\nof the colour\n");
    engJpn.add("key", "key //kiː// <n>\n鍵\nopens a lock\n");
    engJpn.add("wrench", "wrench //ɹɛnt͡ʃ// <n>\nスパナ, レンチ\na tool\n");
    engJpn.add("spanner", "spanner //ˈspænɚ// <n>\nスパナ, レンチ\na tool\n");
    engJpn.add("frankly", "frankly //ˈfɹæŋkli// <adv>\n正直\nin a frank manner\n");
    const EdictDictionary edict = EdictDictionary::FromText(
        "アポ /(n) (abbr) appointment/\n"
        "待ち合わせる [まちあわせる] /(v1) to rendezvous/to meet at a prearranged place and time/(P)/\n"
        "約束 [やくそく] /(n,vs) (1) promise/agreement/appointment/engagement/date/(P)/\n"
        "日付 [ひづけ] /(n) date/dating/(P)/\n"
        "真剣 [しんけん] /(adj-na) (1) serious/earnest/(n) (2) real sword/(P)/\n"
        "勉強 [べんきょう] /(n,vs) (1) study/(n,vs) (2) diligence/(P)/\n"
        "学ぶ [まなぶ] /(v5b) to study (in depth)/to learn/(P)/\n"
        "友人 [ゆうじん] /(n) friend/(P)/\n"
        "友 [とも] /(n) (1) friend/companion/(P)/\n"
        "黒 [くろ] /(n) (1) black/(n) (2) black go stone/(P)/\n"
        "黒い [くろい] /(adj-i) (1) black/(adj-i) (2) dark/(P)/\n"
        "鍵 [かぎ] /(n) (1) key/(n) (2) lock/(P)/\n"
        "スパナ /(n) spanner/wrench/\n"
        "レンチ /(n) wrench/spanner/\n"
        "正直 [しょうじき] /(adj-na,n) (1) honest/frank/candid/(adv) (2) honestly/frankly/(P)/\n");
    const DictdDictionary ij = itaJpn.load(), ie = itaEng.load(), ej = engJpn.load();
    ItalianLemmas lemmas;
    lemmas.Add("studiare", "studiare", ItalianWordClass::Verb);
    for (const char* w : {"appuntamento", "amico", "nero", "chiave"}) lemmas.Add(w, w, ItalianWordClass::Noun);
    for (const char* w : {"serio", "nero"}) lemmas.Add(w, w, ItalianWordClass::Adjective);
    WordListSources src = worldOf(ij, ie, ej, edict, lemmas);
    src.englishFrequencies = {{"date", 90}, {"key", 80},     {"black", 70},   {"friend", 60},  {"study", 50},
                              {"serious", 40}, {"appointment", 30}, {"wrench", 20}, {"spanner", 10},
                              {"frankly", 5}};
    src.italianFrequencies = {{"amico", 900}, {"nero", 800},  {"serio", 700},
                              {"studiare", 600}, {"appuntamento", 500}, {"chiave", 400}, {"francamente", 300}};
    const auto built = italianMeanings(src);
    const struct {
        const char* word;
        std::vector<std::string> meanings;
    } cases[] = {
        // 待ち合わせる is a verb, no gloss of a noun; アポ, a clipped loanword,
        // gives way to 約束, which appointment and date share.
        {"appuntamento", {"n約束"}},
        {"serio", {"a真剣な"}},                    // an adjectival noun takes な
        {"studiare", {"v勉強する", "v学ぶ"}},      // a noun taking する is glossed with it
        {"amico", {"n友人"}},                       // a noun, whatever the article's heading says
        {"nero", {"n黒", "a黒い"}},                 // both: each meaning with its own class
        {"chiave", {"n鍵"}},                        // key, not the wrench the later translations share
        {"francamente", {"d正直に"}},               // an adverb in -mente: the adjectival noun takes に
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(built.count(c.word)) << c.word;
        EXPECT_EQ(built.at(c.word), c.meanings) << c.word;
    }
}

// The everyday core keeps its places whatever the frequencies, a word of two
// genders is two entries, and every noun's first meaning carries its gender
// (a plural noun the file's plural letter).
TEST(ItalianList, HoldsTheCoreSplitsWordsOfTwoGendersAndMarksNouns) {
    const DictdDictionary none = Dict{}.load();
    const EdictDictionary edict = EdictDictionary::FromText("");
    ItalianLemmas lemmas;
    for (const char* w : {"casa", "moto", "forbici", "cane", "gatto"}) lemmas.Add(w, w, ItalianWordClass::Noun);
    ItalianNouns nouns;
    std::string error;
    ASSERT_TRUE(nouns.AddMorphIt(R"({"casa": {"G": "F", "P": "case"}, "moto": {"G": "M", "P": "moto"},
        "cane": {"G": "M", "P": "cani"}, "gatto": {"G": "M", "P": "gatti"}})",
                                 error))
        << error;
    nouns.Set("moto1", {NounGender::Feminine, "moto", false});
    nouns.Set("moto2", {NounGender::Masculine, "", false});
    nouns.Set("forbici", {NounGender::Feminine, "", true});
    WordListSources src = worldOf(none, none, none, edict, lemmas);
    src.italianNouns = &nouns;
    src.italianOverrides = {{"casa", {"n家"}, "r"},         {"moto1", {"nバイク"}, "r"},
                            {"moto2", {"n運動"}, "r"},      {"forbici", {"nはさみ"}, "r"},
                            {"cane", {"n犬"}, "r"},         {"gatto", {"n猫"}, "r"},
                            {"uno", {"x一"}, "r"},          {"per favore", {"xお願いします"}, "r"}};
    src.italianCore = {"uno", "gatto", "per favore"};
    src.italianFrequencies = {{"per", 9000}, {"uno", 700},  {"casa", 500},  {"moto", 300},
                              {"forbici", 250}, {"cane", 200}, {"gatto", 100}, {"favore", 40}};
    WordListSizes sizes;
    sizes.basic = 2;
    sizes.advanced = 1;
    sizes.phrases = 0;
    sizes.italian = 7;
    std::vector<std::string> words;
    std::map<std::string, std::vector<std::string>> meanings;
    int number = 0;
    for (const auto& e : BuildWordLists(src, sizes).italian) {
        words.push_back(e.word);
        meanings[e.word] = e.meanings;
        EXPECT_EQ(e.number, ++number) << e.word;
    }
    // cane is more frequent than gatto, but the core keeps its places; "per
    // favore" counts as "favore", its rarer word; "per" is a grammar word.
    EXPECT_EQ(words,
              (std::vector<std::string>{"uno", "casa", "moto1", "moto2", "forbici", "gatto", "per favore"}));
    const std::map<std::string, std::vector<std::string>> expected{
        {"uno", {"x一"}},
        {"casa", {"n〔女〕家"}},
        {"moto1", {"n〔女・複同形〕バイク"}},
        {"moto2", {"n〔男〕運動"}},
        {"forbici", {"f〔女〕はさみ"}},
        {"gatto", {"n〔男〕猫"}},
        {"per favore", {"xお願いします"}},
    };
    EXPECT_EQ(meanings, expected);
}

// The fixture end to end: the list follows the Italian frequencies counted by
// lemma, not the English list, and leaves out what it must.
TEST(ItalianList, FollowsTheItalianFrequenciesByLemma) {
    std::string error;
    const std::filesystem::path data = VELTARA_TEST_DATA_DIR "/content";
    WordListSizes sizes;
    sizes.basic = 6;
    sizes.advanced = 4;
    sizes.phrases = 6;
    sizes.italian = 20;
    sizes.quotes = 12;
    sizes.derivedPerFile = 4;
    auto generated = GenerateWordLists({data / "dictd", data / "frequencies.json", {}, data / "edict" / "edict", {},
                                        kItalian / "frequencies.txt", kItalian, kItalian / "overrides.tsv"},
                                       sizes, error);
    ASSERT_TRUE(generated) << error;
    std::vector<std::string> words;
    for (const auto& e : generated->lists.italian) words.push_back(e.word);
    // essere (è, sono) before andare (vado, va) before casa (casa, case); the
    // pronoun form vederti counts for vedere; "una", "cazzo", "okay" are
    // left out, gatto by the reviewed table; ecco, which only the reviewed
    // table knows, counts for itself.
    EXPECT_EQ(words,
              (std::vector<std::string>{"essere", "andare", "casa", "vedere", "acqua", "ecco", "cane", "servire"}));
    EXPECT_EQ(generated->lists.italian.front().meanings, (std::vector<std::string>{"vである", "vいる", "vある"}));

    // A missing Italian source is an error naming the file.
    auto missing = GenerateWordLists({data / "dictd", data / "frequencies.json", {}, data / "edict" / "edict", {},
                                      kItalian / "none.txt", kItalian, kItalian / "overrides.tsv"},
                                     sizes, error);
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace veltara::content
