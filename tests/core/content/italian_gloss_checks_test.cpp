// The last check on the Italian list's meanings: the Japanese form that fits
// the word's part of speech and the everyday spelling, on real EDICT lines
// and the Morph-it! classes of the words.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/content/italian_gloss_checks.h"
#include "core/util/text_file.h"

namespace veltara::content::lexicon {
namespace {

const std::filesystem::path kItalian = VELTARA_TEST_DATA_DIR "/content/italian";

std::vector<RankedMeaning> meanings(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<RankedMeaning> out;
    for (const auto& [pos, text] : list) {
        RankedMeaning m;
        m.pos = pos;
        m.text = text;
        out.push_back(m);
    }
    return out;
}

std::vector<std::string> shown(const std::vector<RankedMeaning>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(posLetter(m.pos) + m.text);
    return out;
}

TEST(ItalianGlossChecks, GivesEachMeaningTheFormOfItsPartOfSpeech) {
    auto text = ReadFileBytes(kItalian / "edict_forms");
    ASSERT_TRUE(text);
    const EdictDictionary edict = EdictDictionary::FromText(*text);
    // The words' classes as the Morph-it! lexicon gives them.
    ItalianLemmas lemmas;
    for (const char* adjective : {"sposato", "arrogante", "fresco", "culturale", "bianco"})
        lemmas.Add(adjective, adjective, ItalianWordClass::Adjective);
    for (const char* noun : {"circuito", "occhiali", "pepe", "numero"}) lemmas.Add(noun, noun, ItalianWordClass::Noun);
    const ItalianGlossChecks checks(&edict, &lemmas, nullptr);
    const struct {
        const char* word;
        std::vector<RankedMeaning> given;
        std::vector<std::string> fitted;
    } cases[] = {
        // An adjective glossed with a bare noun or adjectival noun.
        {"sposato", meanings({{"n", "既婚"}}), {"a既婚の"}},    // a noun label on an adjective-only word; adj-no
        {"arrogante", meanings({{"n", "傲慢"}}), {"a傲慢な"}},  // adj-na
        {"fresco", meanings({{"adj", "新鮮"}, {"adj", "新鮮な"}}), {"a新鮮な"}},  // the same meaning once
        {"culturale", meanings({{"adj", "文化"}}), {"a文化の"}},  // a plain noun: its の form
        {"bianco", meanings({{"adj", "白"}, {"adj", "白い"}}), {"a白い"}},  // the い adjective says it
        // An adverb in -mente glossed with an adjectival noun.
        {"precisamente", meanings({{"adv", "正確"}}), {"d正確に"}},
        {"temporaneamente", meanings({{"adv", "一時的"}}), {"d一時的に"}},
        // A noun stays as it is.
        {"circuito", meanings({{"n", "回路"}}), {"n回路"}},
        // The everyday spelling: usually kana, and the common reading of it;
        // not a rare reading of a word usually written in kanji (数, しばしば).
        {"pepe", meanings({{"n", "胡椒"}}), {"nこしょう"}},
        {"occhiali", meanings({{"n", "眼鏡"}}), {"nめがね"}},
        {"numero", meanings({{"n", "数"}}), {"n数"}},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(checks.Fit(c.word, {}, c.given)), c.fitted) << c.word;
    // Without EDICT nothing can be decided.
    const ItalianGlossChecks blind(nullptr, &lemmas, nullptr);
    EXPECT_EQ(shown(blind.Fit("sposato", {}, meanings({{"n", "既婚"}}))), std::vector<std::string>{"n既婚"});
}

}  // namespace
}  // namespace veltara::content::lexicon
