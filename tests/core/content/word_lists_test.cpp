#include "core/content/word_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <set>

#include "core/content/pronunciation_notation.h"
#include "core/util/utf8_text.h"
#include "core/content/word_list_files.h"
#include "word_list_fixture.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

using fixture::kData;
using fixture::smallSizes;

// The fixture's sources; edict empty for none.
WordListPaths fixturePaths(const std::filesystem::path& edict) {
    return {kData / "dictd", kData / "frequencies.json", {}, edict, {},
            kData / "italian" / "frequencies.txt", kData / "italian", kData / "italian" / "overrides.tsv"};
}

GeneratedWordLists generateFixture() {
    std::string error;
    auto generated = GenerateWordLists(fixturePaths(kData / "edict" / "edict"), smallSizes(), error);
    EXPECT_TRUE(generated) << error;
    return generated ? *generated : GeneratedWordLists{};
}

// The generator end to end on an excerpt of the real dictionaries: the
// disguised files it writes must decode to exactly the reviewed texts in
// expected/. Set VELTARA_UPDATE_EXPECTED=1 to rewrite them after a deliberate
// change, then read the diff.
TEST(WordListGenerator, ReproducesTheReviewedFilesFromTheFixture) {
    const auto generated = generateFixture();
    ASSERT_EQ(generated.plainTexts.size(), 5u);
    const auto out = std::filesystem::temp_directory_path() /
                     ("veltara_wordlists_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WriteWordListFiles(generated, out, {}, error)) << error;
    const bool update = std::getenv("VELTARA_UPDATE_EXPECTED") != nullptr;
    for (const auto& [name, text] : generated.plainTexts) {
        auto disguised = ReadFileBytes(out / name);
        ASSERT_TRUE(disguised) << name;
        EXPECT_EQ(disguised->find('\n'), std::string::npos) << name << " must not show line breaks";
        auto decoded = DecodeText(*disguised);
        ASSERT_TRUE(decoded) << name;
        EXPECT_EQ(*decoded, text) << name;
        std::string plainName = name;
        plainName.replace(plainName.find("_enc.dat"), 8, ".txt");
        const auto expectedFile = kData / "expected" / plainName;
        if (update) WriteFileAtomic(expectedFile, text);
        auto expected = ReadFileBytes(expectedFile);
        ASSERT_TRUE(expected) << expectedFile;
        EXPECT_EQ(text, *expected) << name;
    }
    std::filesystem::remove_all(out);
}

TEST(WordListGenerator, ProducesCleanWellFormedEntries) {
    const auto generated = generateFixture();
    const WordLists& l = generated.lists;
    ASSERT_EQ(CountLearningWords(l.basic), 6);
    ASSERT_EQ(CountLearningWords(l.advanced), 4);

    std::set<std::string> words;
    auto wordOf = [](const LearningEntry& e) { return e.word; };
    for (const auto* file : {&l.basic, &l.advanced}) {
        for (const auto& e : *file) {
            EXPECT_TRUE(words.insert(wordOf(e)).second) << "twice: " << e.word;
            EXPECT_FALSE(e.meanings.empty()) << e.word;
            EXPECT_LE(e.meanings.size(), 4u) << e.word;
            std::set<std::string> distinct(e.meanings.begin(), e.meanings.end());
            EXPECT_EQ(distinct.size(), e.meanings.size()) << e.word;
            for (const auto& m : e.meanings) EXPECT_TRUE(ContainsJapanese(m)) << e.word << ": " << m;
            if (!e.pronunciation.empty()) {
                EXPECT_TRUE(TokeniseNotation(e.pronunciation).has_value()) << e.pronunciation;
            }
        }
    }
    // Function words, inflected forms and unsuitable words are never asked.
    for (const char* w : {"the", "be", "do", "doing", "years", "cats", "fuck"})
        EXPECT_EQ(words.count(w), 0u) << w;
    // Learning words are numbered 1..n in frequency order, reference-only ones follow.
    EXPECT_EQ(l.basic.front().number, 1);
    bool inReferences = false;
    for (const auto& e : l.basic) {
        if (e.number == 0) {
            inReferences = true;
        } else {
            EXPECT_FALSE(inReferences) << "numbered line after a reference-only line: " << e.word;
        }
    }
    // happiness is tied to happy, wherever each ended up.
    bool linked = false;
    for (const auto* file : {&l.basic, &l.advanced, &l.quotes})
        for (const auto& e : *file)
            if (e.word == "happiness" && e.linkKey1 == "happy") linked = true;
    EXPECT_TRUE(linked);
    EXPECT_EQ(l.phrases.front().word, "give up");  // its words are the most frequent
    // A longer form with the same meaning is an optional part; one with
    // another meaning stays a phrase of its own.
    std::set<std::string> phrases;
    for (const auto& e : l.phrases) phrases.insert(e.word);
    EXPECT_TRUE(phrases.count("see you (later)"));
    EXPECT_FALSE(phrases.count("see you later"));
    EXPECT_TRUE(phrases.count("at all"));
    EXPECT_FALSE(phrases.count("at all (costs)"));
    ASSERT_FALSE(l.italian.empty());
    for (const auto& e : l.italian) EXPECT_TRUE(ContainsJapanese(e.meanings.front())) << e.word;
}

const LearningEntry* findEntry(const WordLists& l, const std::string& word) {
    for (const auto* file : {&l.basic, &l.advanced, &l.italian})
        for (const auto& e : *file)
            if (e.word == word) return &e;
    return nullptr;
}

bool hasMeaning(const LearningEntry& e, const std::string& m) {
    return std::find(e.meanings.begin(), e.meanings.end(), m) != e.meanings.end();
}

// The English-Japanese data is machine-aligned: "get" lists 脱ぐ (to doff),
// "doctor" lacks 医者, Italian "servire" is only のぼせる. EDICT puts that right.
TEST(WordListGenerator, ChecksTheMeaningsAgainstEdict) {
    const auto checked = generateFixture();
    std::string error;
    const auto unchecked =
        GenerateWordLists(fixturePaths({}), smallSizes(), error);
    ASSERT_TRUE(unchecked) << error;

    const LearningEntry* get = findEntry(checked.lists, "get");
    const LearningEntry* rawGet = findEntry(unchecked->lists, "get");
    ASSERT_TRUE(get && rawGet);
    EXPECT_TRUE(hasMeaning(*rawGet, "v脱ぐ"));  // the fault is in the fixture
    EXPECT_EQ(get->meanings.front(), "v得る");  // the everyday word, though the data lacks it
    EXPECT_FALSE(hasMeaning(*get, "v脱ぐ"));

    const LearningEntry* doctor = findEntry(checked.lists, "doctor");
    const LearningEntry* rawDoctor = findEntry(unchecked->lists, "doctor");
    ASSERT_TRUE(doctor && rawDoctor);
    EXPECT_FALSE(hasMeaning(*rawDoctor, "n医者"));
    EXPECT_TRUE(hasMeaning(*doctor, "n医者"));
    EXPECT_TRUE(hasMeaning(*doctor, "n博士"));  // what the data has stays

    // The Italian-Japanese data offers のぼせる first for servire; without a
    // second source agreeing, no Italian meaning is trusted at all.
    const LearningEntry* servire = findEntry(checked.lists, "servire");
    ASSERT_TRUE(servire);
    EXPECT_FALSE(findEntry(unchecked->lists, "servire"));
    EXPECT_FALSE(hasMeaning(*servire, "vのぼせる"));  // a dialect sense of 上せる
    EXPECT_EQ(servire->meanings.front(), "v仕える");  // EDICT's first gloss is "to serve"
}

// Reviewed rows replace the generated meanings, each with its own part of
// speech where the row names one, and the chosen transcription.
TEST(WordListGenerator, ReviewedRowsGiveTheMeaningsAndTheirPartsOfSpeech) {
    const auto dir = std::filesystem::temp_directory_path() / ("veltara_overrides_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto table = dir / "overrides.tsv";
    WriteFileAtomic(table, "look\tmeanings\tv\t見る/n:一見/眺める\tthe glance is a noun\n"
                           "look\tsound\t\tlˈʊk\ta sound is reviewed apart from the meanings\n"
                           "year\tdrop\t\t\ta test of dropping\n");
    auto paths = fixturePaths(kData / "edict" / "edict");
    paths.overrides = table;
    std::string error;
    const auto generated = GenerateWordLists(paths, smallSizes(), error);
    ASSERT_TRUE(generated) << error;
    bool sawLook = false;
    for (const auto& e : generated->lists.basic) {
        EXPECT_NE(e.word, "year");
        if (e.word != "look") continue;
        sawLook = true;
        EXPECT_EQ(e.meanings, (std::vector<std::string>{"v見る", "n一見", "v眺める"}));
        EXPECT_EQ(e.pronunciation, "l[U!]k");
    }
    EXPECT_TRUE(sawLook);
    std::filesystem::remove_all(dir);
}

TEST(WordListGenerator, RefusesAMissingEdict) {
    std::string error;
    EXPECT_FALSE(GenerateWordLists({kData / "dictd", kData / "frequencies.json", {}, kData / "edict" / "none", {}},
                                   smallSizes(), error));
    EXPECT_NE(error.find("none"), std::string::npos) << error;
}

TEST(WordListGenerator, MarksTheOpenSlotOfPhrases) {
    EXPECT_EQ(PhraseMarkup("take care of someone"), "take care of @");
    EXPECT_EQ(PhraseMarkup("make up one's mind"), "make up @ mind");
    EXPECT_EQ(PhraseMarkup("something else"), "something else");  // not a slot there
    EXPECT_EQ(PhraseMarkup("give up"), "give up");
}

TEST(WordListGenerator, RendersTheFieldLayoutOfEachKind) {
    LearningEntry e;
    e.number = 7;
    e.word = "happiness";
    e.pronunciation = "h[ae!]pin[E]s";
    e.meanings = {"n幸福", "n幸せ"};
    e.linkKey1 = "happy";
    EXPECT_EQ(RenderLearningFile(LearningFileKind::Word, 201, {e}),
              "V201\r\n7\thappiness\th[ae!]pin[E]s\t\tn幸福\tn幸せ\t\t\thappy\r\n");
    LearningEntry ref = e;
    ref.number = 0;
    ref.linkKey1.clear();
    EXPECT_EQ(RenderLearningFile(LearningFileKind::Word, 5, {ref}),
              "V5\r\n\thappiness\th[ae!]pin[E]s\t\tn幸福\tn幸せ\r\n");
    LearningEntry phrase;
    phrase.number = 1;
    phrase.word = "take care of @";
    phrase.meanings = {"世話をする"};
    EXPECT_EQ(RenderLearningFile(LearningFileKind::Phrase, 201, {phrase}),
              "V201\r\n1\ttake care of @\t世話をする\r\n");
    LearningEntry it;
    it.number = 2;
    it.word = "casa";
    it.meanings = {"n家"};
    it.cognate = "house";
    EXPECT_EQ(RenderLearningFile(LearningFileKind::Italian, 201, {it}),
              "V201\r\n2\tcasa\tn家\t\t\t\t\t\t\t\t\t\t\thouse\r\n");
    // The quotation reader stops at the first empty field: a link key only
    // follows four meanings.
    LearningEntry q;
    q.word = "happiness";
    q.meanings = {"n幸福", "n幸せ"};
    q.linkKey1 = "happy";
    EXPECT_EQ(RenderQuoteFile(201, {q}), "V201\r\nhappiness\tn幸福\tn幸せ\r\n");
    q.meanings = {"n1", "n2", "n3", "n4"};
    EXPECT_EQ(RenderQuoteFile(201, {q}), "V201\r\nhappiness\tn1\tn2\tn3\tn4\thappy\r\n");
}

}  // namespace
}  // namespace veltara::content
