// The shipped etymology data (data/resource/Etymology_enc.dat, made by
// "veltara-tool build-etymology"), read by the trainer's own loader.
#include <gtest/gtest.h>

#include "core/content/etymology_builder.h"
#include "core/etymology/etymology_data.h"
#include "core/store/learning_file.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace {

namespace fs = std::filesystem;
// The resource directory is found from the build's source directory, so these tests read the same
// files the trainer ships with.
const fs::path kResource = fs::path(VELTARA_SOURCE_DIR) / "data" / "resource";

// The data is loaded once, on the first call, through a function-local static and then shared by
// every test. A failed load is only a non-fatal expectation in whichever test calls first, and the
// object is returned anyway, so later checks such as the empty() assertion fail on their own.
const veltara::EtymologyData& shipped() {
    static const veltara::EtymologyData data = [] {
        veltara::EtymologyData d;
        const auto loaded = veltara::LoadEtymologyData(kResource / "Etymology_enc.dat", d);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        return d;
    }();
    return data;
}

// The slot found for the headword goes straight into entry(), and callers check the returned
// pointer for null before they use it.
const veltara::TMainTable* entryOf(const std::string& headword) {
    return shipped().entry(shipped().FindEntryByHeadword(headword));
}

TEST(ShippedEtymology, ChartsMostLearningWords) {
    ASSERT_FALSE(shipped().empty());
    EXPECT_EQ(shipped().version(), veltara::content::kShippedEtymologyVersion);
    int words = 0, charted = 0;
    // The learning words of both texts are counted, so a headword that appears in both adds to the
    // totals once per text.
    for (const char* code : {"TT", "DT"}) {
        auto bytes = veltara::ReadFileBytes(kResource / (std::string(code) + "_enc.dat"));
        ASSERT_TRUE(bytes);
        auto plain = veltara::DecodeText(*bytes);
        ASSERT_TRUE(plain);
        for (const auto& w : veltara::content::LearningWordsOfText(*plain)) {
            ++words;
            const veltara::TMainTable* e = entryOf(w.headword);
            // A word counts as charted when it has a first parent or a root language; an entry
            // that has only an affix does not count.
            if (e && (!e->Parents[0].empty() || !e->RootLang.empty())) ++charted;
        }
    }
    // This exact count pins the size of the two shipped word lists, so changing either text means
    // updating this number.
    EXPECT_EQ(words, 5400);
    EXPECT_GE(charted, 1500);
}

TEST(ShippedEtymology, ShowsKnownWords) {
    // transport: trans- + portare "to carry" (L. transportare)
    const veltara::TMainTable* transport = entryOf("transport");
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->Prefix, "trans");
    EXPECT_EQ(transport->RootLang, "L");
    EXPECT_EQ(transport->RootForm, "transportare");
    EXPECT_TRUE(shipped().IsFamilyMember("L", "transportare"));
    // The family of transportare must lead back to a head root: looking up portare in Latin has to
    // find a position that is a head.
    const auto head = shipped().FindRootKey("L", "portare");
    ASSERT_TRUE(head.position);
    EXPECT_TRUE(head.position->isHead());
    EXPECT_NE(shipped().FindAffix(veltara::PrefixKey(transport->Prefix)), 0);
    // happiness comes from happy, happy from hap
    const veltara::TMainTable* happiness = entryOf("happiness");
    ASSERT_NE(happiness, nullptr);
    EXPECT_EQ(happiness->Parents[0], "happy");
    EXPECT_EQ(happiness->Suffix, "ness");
    ASSERT_NE(entryOf("happy"), nullptr);
    EXPECT_EQ(entryOf("happy")->Parents[0], "hap");
    // bank (銀行): It. banca, a bench
    const veltara::TMainTable* bank = entryOf("bank");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->RootLang, "It");
    EXPECT_EQ(bank->RootForm, "banca");
}

// Whatever a chart of the shipped data looks up is there: roots in the tree,
// affixes in the table, parents as entries, languages in the name table.
TEST(ShippedEtymology, EveryReferenceResolves) {
    const veltara::EtymologyData& d = shipped();
    // Only filled slots are visited, so empty slots never reach the reference checks below.
    for (int slot : d.filledSlots()) {
        const veltara::TMainTable& e = *d.entry(slot);
        SCOPED_TRACE(e.Headword);
        if (!e.RootLang.empty()) {
            const auto root = d.FindRootKey(e.RootLang, e.RootForm);
            // A root lookup passes only when it finds a position and reports no database error.
            EXPECT_TRUE(root.position && !root.databaseError);
        }
        if (!e.Root2Lang.empty()) {
            EXPECT_TRUE(d.FindRootKey(e.Root2Lang, e.Root2Form).position);
        }
        if (!e.Prefix.empty()) {
            EXPECT_NE(d.FindAffix(veltara::PrefixKey(e.Prefix)), 0) << e.Prefix;
        }
        if (!e.Suffix.empty()) {
            EXPECT_NE(d.FindAffix(veltara::SuffixKey(e.Suffix)), 0) << e.Suffix;
        }
        for (const std::string& p : e.Parents)
            if (!p.empty()) {
                EXPECT_NE(d.FindEntryByHeadword(p), 0) << p;
            }
        for (const std::string& code : {e.RootLang, e.Root2Lang})
            if (!code.empty()) {
                EXPECT_NE(veltara::LanguageName(code, true), veltara::kUnregisteredLanguage) << code;
            }
        // The affixes are spelled in the word where the chart cuts it.
        const std::string word = veltara::StripHomographDigit(e.Headword);
        if (!e.Prefix.empty()) {
            // rfind with a start of 0 tests for a prefix. For example, transport with trans gives
            // 0.
            EXPECT_EQ(word.rfind(veltara::StripHomographDigit(e.Prefix), 0), 0u);
        }
        if (!e.Suffix.empty()) {
            const std::string s = veltara::StripHomographDigit(e.Suffix);
            // The size comparison is strict, so a suffix that is the whole word fails. For
            // happiness with ness, the last four characters must equal ness.
            EXPECT_TRUE(word.size() > s.size() && word.compare(word.size() - s.size(), s.size(), s) == 0) << s;
        }
    }
}

}  // namespace
