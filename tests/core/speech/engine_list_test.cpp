/*
 * Checks how the speech engine list for a file's language is built from a VoiceInventory: rows of
 * the fixed voice table first, then the installed espeak-ng voices, variants and MBROLA voices. It
 * also checks the download offers for missing languages, the filtering of package names into an
 * install command, and the parsing of "{ESPEAK:voice+variant}" modes. A saved espeak-ng mode is
 * followed through VoiceSelector into EspeakVoiceFor. The last test runs the synthesiser installed
 * on the machine and needs espeak-ng with at least ten variants.
 */
#include "core/speech/engine_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../core_test_util.h"
#include "core/speech/espeak_synth.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"

namespace veltara {
namespace {

// A machine with English and Italian, three variants and two MBROLA voice files.
VoiceInventory SmallInventory() {
    VoiceInventory inv;
    inv.voices = {
        {"en-us", "gmw/en-US", {"en-us", "en"}},
        {"en", "gmw/en", {"en-gb", "en"}},
        {"it", "roa/it", {"it"}},
        {"mb-en1", "mb/mb-en1", {"en-uk"}},
        {"mb-it3", "mb/mb-it3", {"it"}},
        {"mb-de4-it", "mb/mb-de4-it", {"it"}},  // German sounds: never offered
    };
    inv.variants = {"m3", "f2", "klatt"};
    return inv;
}

std::vector<std::string> Modes(const std::vector<EngineMode>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.mode);
    return out;
}

TEST(EngineList, ListsTheFileLanguagesVoicesAndVariants) {
    // 1040 is the Windows language id for Italian. The two table rows come first, then the plain
    // voice, then one mode per variant in the inventory's order.
    const auto italian = EngineModesForLanguage(1040, SmallInventory());
    EXPECT_EQ(Modes(italian), (std::vector<std::string>{
                                  "{7EF71700-A92D-11D1-B17B-0020AFED142E}",
                                  "{7EF71701-A92D-11D1-B17B-0020AFED142E}",
                                  "{ESPEAK:it}",
                                  "{ESPEAK:it+m3}",
                                  "{ESPEAK:it+f2}",
                                  "{ESPEAK:it+klatt}",
                              }));
    // Variant names read "espeak-ng: <voice> + <variant>".
    EXPECT_EQ(italian[5].name, "espeak-ng: it + klatt");

    // English files get both English rows of the table and both English voices;
    // the variants go with the file's own voice.
    const auto english = Modes(EngineModesForLanguage(1033, SmallInventory()));
    // Twelve table rows, the two English voices, and the three variants added only to en-us, the
    // voice that maps to 1033.
    EXPECT_EQ(english.size(), 12u + 2u + 3u);
    EXPECT_EQ(english[12], "{ESPEAK:en-us}");
    EXPECT_EQ(english[13], "{ESPEAK:en}");
    EXPECT_EQ(english[14], "{ESPEAK:en-us+m3}");
    // Not installed languages offer nothing.
    EXPECT_TRUE(EngineModesForLanguage(1049, SmallInventory()).empty());
}

TEST(EngineList, MbrolaVoicesOnlyWhenTheirDataAndPlayerArePresent) {
    VoiceInventory inv = SmallInventory();
    // An MBROLA voice needs both its data in mbrolaVoices and the player flag. With data alone the
    // list is unchanged; with both, the voice is added last.
    const auto without = Modes(EngineModesForLanguage(1040, inv));
    EXPECT_EQ(std::count(without.begin(), without.end(), "{ESPEAK:mb-it3}"), 0);
    inv.mbrolaVoices = {"it3"};
    EXPECT_EQ(Modes(EngineModesForLanguage(1040, inv)), without);  // no player yet
    inv.mbrolaProgram = true;
    const auto with = EngineModesForLanguage(1040, inv);
    EXPECT_EQ(with.back().mode, "{ESPEAK:mb-it3}");
    EXPECT_EQ(with.back().name, "MBROLA: mb-it3");

    // Detection on disk: /usr/share/mbrola/<voice>/<voice>.
    testing::TempFolder folder;
    // Detection reads the files laid out here: voice data at mbrola/it3/it3 and a player at
    // bin/mbrola.
    testing::WriteBytes(folder / "mbrola/it3/it3", "diphones");
    testing::WriteBytes(folder / "bin/mbrola", "");
    const VoiceInventory real = InstalledVoiceInventory((folder / "mbrola").string(), (folder / "bin/mbrola").string());
    EXPECT_TRUE(real.mbrolaProgram);
    for (const auto& v : real.mbrolaVoices) EXPECT_EQ(v, "it3");
}

TEST(EngineList, DownloadListOffersMissingLanguagesAndMbrolaVoices) {
    // Each language without an installed espeak-ng voice is offered through espeak-ng-data.
    // Italian's own MBROLA voice, listed but without data, is offered as mbrola-it3, while
    // mb-de4-it is not offered.
    const auto offers = VoicePackageOffers(1040, SmallInventory());
    std::vector<std::string> texts;
    for (const auto& o : offers) texts.push_back(o.text + " = " + o.package);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "日本語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "オランダ語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "ポルトガル語 （Brazil） （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "ドイツ語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "スペイン語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "韓国語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "フランス語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "ロシア語 （espeak-ng: espeak-ng-data） = espeak-ng-data",
                         "イタリア語 （MBROLA: mbrola-it3） = mbrola-it3",
                     }));
}

TEST(EngineList, InstallCommandIsAnArgumentListOfPlainPackageNames) {
    // true chooses pkexec and false chooses sudo. Repeated names are kept once, and asking for an
    // MBROLA voice also adds the mbrola player.
    EXPECT_EQ(PackageInstallCommand({"espeak-ng-data"}, true),
              (std::vector<std::string>{"pkexec", "apt-get", "install", "espeak-ng-data"}));
    EXPECT_EQ(PackageInstallCommand({"mbrola-it3", "mbrola-it3"}, false),
              (std::vector<std::string>{"sudo", "apt-get", "install", "mbrola-it3", "mbrola"}));
    // Anything that is not a package name never reaches the command.
    EXPECT_EQ(PackageInstallCommand({"x; rm -rf ~", "-o", "APT::Foo=1", ""}, true), std::vector<std::string>{});
    // Names are dropped one by one, so the valid name beside --yes still gets through, while a
    // list with none left yields no command at all.
    EXPECT_EQ(PackageInstallCommand({"libespeak-ng1", "--yes"}, true),
              (std::vector<std::string>{"pkexec", "apt-get", "install", "libespeak-ng1"}));
}

TEST(EspeakModes, ParsedOnlyWithPlainNames) {
    // The prefix matches in either case, and the variant follows '+' with spaces allowed. A path
    // part, an empty voice or empty variant, or a non-espeak mode is refused and leaves both
    // outputs empty.
    const struct {
        std::string mode;
        bool ok;
        std::string voice, variant;
    } rows[] = {
        {"{ESPEAK:en-us+klatt}", true, "en-us", "klatt"},
        {"{espeak:it}", true, "it", ""},
        {"{ESPEAK:en+Mr serious}", true, "en", "Mr serious"},
        {"{ESPEAK:../../etc/passwd}", false, "", ""},
        {"{ESPEAK:en/x}", false, "", ""},
        {"{ESPEAK:}", false, "", ""},
        {"{ESPEAK:en+}", false, "", ""},
        {"{CA141FD0-AC7F-11D1-97A3-006008273002}", false, "", ""},
    };
    for (const auto& r : rows) {
        std::string voice, variant;
        EXPECT_EQ(ParseEspeakMode(r.mode, voice, variant), r.ok) << r.mode;
        EXPECT_EQ(voice, r.voice) << r.mode;
        EXPECT_EQ(variant, r.variant) << r.mode;
    }
    const struct {
        const char* voice;
        int language;
    } languages[] = {{"en-us", 1033}, {"en-gb-scotland", 2057}, {"en", 2057}, {"it", 1040},
                     {"mb-fr1", 1036}, {"mb-us2", 1033}, {"mb-de1-en", 2057}, {"pt", 1046}, {"xx", 0}};
    // Plain voices map by their language tag, with bare en taken as British (2057). MBROLA voices
    // map by the code after mb-, where a trailing -en gives British English. Unknown voices give
    // 0.
    for (const auto& l : languages) EXPECT_EQ(LanguageOfEspeakVoice(l.voice), l.language) << l.voice;
}

// A saved espeak-ng choice survives SelectVoice and reaches the synthesiser.
TEST(EspeakModes, SavedChoiceIsSelectedAndVoicedWithItsVariant) {
    VoiceSelector s;
    // The saved mode is given in lower case and comes back with an upper-case prefix; its voice
    // gives language 1033.
    s.startFile("{espeak:en-us+klatt}");
    s.select(6);
    EXPECT_EQ(s.chosenMode, "{ESPEAK:en-us+klatt}");
    EXPECT_EQ(s.language, 1033);
    const EspeakVoice v = EspeakVoiceFor(s.voiceSpec());
    EXPECT_EQ(v.language, "en-us");
    EXPECT_EQ(v.variant, "klatt");
    EXPECT_EQ(v.rate, 150);
    // A damaged saved mode falls back to nothing chosen: the table stays in force.
    VoiceSelector bad;
    // A mode that fails parsing is kept as text but sets no language.
    bad.startFile("{ESPEAK:../x}");
    bad.select(8);
    EXPECT_EQ(bad.chosenMode, "{ESPEAK:../x}");
    EXPECT_EQ(bad.language, 0);
}

// On this machine: the English list has espeak-ng's variants, and each
// variant is heard differently (no two give the same samples).
TEST(EngineList, InstalledVariantsSoundDifferent) {
    const VoiceInventory inv = InstalledVoiceInventory();
    ASSERT_TRUE(EspeakSynth::available());
    ASSERT_GE(inv.variants.size(), 10u);
    const auto modes = EngineModesForLanguage(1033, inv);
    // Each variant's samples go into a set, so a failed insert means two variants gave identical
    // audio.
    std::set<std::vector<int16_t>> heard;
    int variants = 0;
    for (const auto& m : modes) {
        std::string voice, variant;
        if (!ParseEspeakMode(m.mode, voice, variant) || variant.empty()) continue;
        ++variants;
        const auto modeVoice = LookUpVoiceMode(m.mode);
        ASSERT_TRUE(modeVoice) << m.mode;
        const auto r = EspeakSynth::synthesise("vocabulary", EspeakVoiceFor(*modeVoice));
        ASSERT_FALSE(r.samples.empty()) << m.mode;
        EXPECT_TRUE(heard.insert(r.samples).second) << m.mode << " sounds like another variant";
    }
    // The English list carries as many variant modes as the machine has variants.
    EXPECT_EQ(variants, int(inv.variants.size()));
}

}  // namespace
}  // namespace veltara
