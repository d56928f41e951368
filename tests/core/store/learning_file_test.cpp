#include "core/store/learning_file.h"

#include "core/platform/random.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/text_codec.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// Puts the "V100" version line before the data and joins with CRLF, so data line k becomes file
// line k+1; the rejected and error line numbers asserted below count this way.
std::string learningText(const std::vector<std::string>& dataLines) {
    std::vector<std::string> lines{"V100"};
    lines.insert(lines.end(), dataLines.begin(), dataLines.end());
    return CrLf(lines);
}

TEST(FormatMeaningTest, MarkupOfMeanings) {
    // Full-width colons become 〈〉, a ｜ pair becomes parentheses, and a lone leading letter such as
    // n or v is dropped. Italian letters become bracketed labels. A leading digit is kept for Word
    // but dropped for Italian, as the two "1等" cases show.
    const struct { const char* in; QuestionKind kind; const char* out; } cases[] = {
        {"あ：い：う", QuestionKind::Word, "あ〈い〉う"},
        {"あ：い", QuestionKind::Word, "あ〈い〉"},
        {"｜預金の｜口座", QuestionKind::Word, "（預金の）口座"},
        {"｜片方だけ", QuestionKind::Word, "（片方だけ"},
        {"n犬", QuestionKind::Word, "犬"},
        {"1等", QuestionKind::Word, "1等"},
        {"m歌", QuestionKind::Italian, "【音楽】歌"},
        {"s試合", QuestionKind::Italian, "【スポーツ】試合"},
        {"oローマ", QuestionKind::Italian, "【大文字で】ローマ"},
        {"f人々", QuestionKind::Italian, "【複】人々"},
        {"n犬", QuestionKind::Italian, "犬"},
        {"1等", QuestionKind::Italian, "等"},
        {"v：見る：", QuestionKind::Word, "〈見る〉"},
        {"", QuestionKind::Word, ""},
        {"犬", QuestionKind::Word, "犬"},
    };
    // Streaming the input names the failing case in the report.
    for (const auto& c : cases) EXPECT_EQ(FormatMeaning(c.in, c.kind), c.out) << c.in;
}

TEST(DisplayWordTest, MarkupOfHeadwords) {
    // Cases show a trailing 2 shown as " (2)" unless hidden, while bank4 stays as written.
    // Parenthesised parts are removed, the first of slash alternatives is kept, @ becomes ～, and a
    // trailing "_" or "_a" becomes <v.i.>.
    const struct { const char* in; bool hide; const char* out; } cases[] = {
        {"bank2", false, "bank (2)"},
        {"bank2", true, "bank"},
        {"bank4", false, "bank4"},
        {"take a look (at)", false, "take a look"},
        {"take (a) look", false, "take look"},
        {"color/colour is", false, "color is"},
        {"color/colour", false, "color"},
        {"put @ off", false, "put ～ off"},
        {"run_a fast", false, "run <v.i.> fast"},
        {"run_", false, "run <v.i.>"},
        {"open (", false, "open ("},          // an unpaired parenthesis is shown, not looped over
        {"a (b", false, "a (b"},
        {"(x)", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWord(c.in, c.hide), c.out) << c.in;
    // With the third argument true the headword is returned unchanged even when hiding is asked
    // for.
    EXPECT_EQ(DisplayWord("bank2 (x)", true, true), "bank2 (x)");  // user words as typed
    EXPECT_EQ(StripHomographDigit("bank9"), "bank");
    // StripHomographDigit removes a trailing 9 but leaves a trailing 0.
    EXPECT_EQ(StripHomographDigit("bank0"), "bank0");
}

// Columns count from 1 (number, headword, then kind-specific fields). Every Word column past the
// first link key feeds LinkKey2, so column 40 does too.
TEST(LearningFieldTest, FieldTablePerKind) {
    using F = LearningField;
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Word, 3), F::Pronunciation);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Word, 8), F::Meaning4);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Word, 9), F::LinkKey1);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Word, 40), F::LinkKey2);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Phrase, 3), F::Meaning1);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Phrase, 7), F::LinkKey1);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Phrase, 8), F::LinkKey2);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Italian, 8), F::Meaning6);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Italian, 9), F::LinkKey3);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Italian, 15), F::Extra2);
    EXPECT_EQ(LearningFieldTarget(QuestionKind::Italian, 16), F::Ignored);
    // Catalogue codes choose the kind; a code with no layout maps to Unsupported.
    EXPECT_EQ(KindOfCode("DT"), QuestionKind::Word);
    EXPECT_EQ(KindOfCode("DJ"), QuestionKind::Phrase);
    EXPECT_EQ(KindOfCode("U18"), QuestionKind::User);
    EXPECT_EQ(KindOfCode("ETB"), QuestionKind::Unsupported);
}

// Word columns here: 4 is Extra1, 5 to 10 are the six meanings, 9 onward link keys; empty columns
// leave their meaning empty.
TEST(ParseLearningTextTest, WordFileFields) {
    WordTable table;
    const auto r = ParseLearningText(
        learningText({"1\tbank1\tbæŋk\tx1\tn銀行\tn土手\t\tv傾く\tbanks\tb1\t\tb3",
                      "2\tgo\t\t\tv行く\t\t\t\t\t\t\t\t\t\t\t\t\t\tgoes",
                      "3\tup\t\t\tn上\ta"}),  // a one-character last field is a meaning
        "TT", 3, table, "TT_enc.dat");
    EXPECT_EQ(r.version, 100);
    const TTango& t = table[1];
    EXPECT_EQ(t.Number, 1);
    EXPECT_EQ(t.Word, "bank1");
    EXPECT_EQ(t.Pronunciation, "bæŋk");
    EXPECT_EQ(t.Extra1, "x1");
    EXPECT_EQ(t.Meanings, (std::array<std::string, 6>{"銀行", "土手", "", "傾く", "", ""}));
    // MeaningText holds only 銀行 and 土手, not the fourth meaning 傾く that follows the empty third
    // one.
    EXPECT_EQ(t.MeaningText, "銀行、土手");
    EXPECT_EQ(t.LinkKey1, "banks");
    EXPECT_EQ(t.LinkKey2, "b3");  // the last non-empty one wins
    // "goes" sits in column 19 and still lands in LinkKey2.
    EXPECT_EQ(table[2].LinkKey2, "goes");
    EXPECT_EQ(table[3].Meanings[1], "");  // "a" is a part-of-speech letter alone
    EXPECT_EQ(table.TangoTotal, 3);
    EXPECT_EQ(table.DBTangoTotal, 3);  // no unnumbered lines: no reference-only entries
}

// A single character that is not a part-of-speech letter is kept as the meaning.
TEST(ParseLearningTextTest, OneCharacterLastFieldIsStored) {
    WordTable table;
    ParseLearningText(learningText({"1\tgo\t\t\t行"}), "TT", 1, table, "TT_enc.dat");
    EXPECT_EQ(table[1].Meanings[0], "行");
}

// Phrase meanings start at column 3; "broke" and "broken" both feed LinkKey2, and the later one is
// kept.
TEST(ParseLearningTextTest, PhraseAndItalianFiles) {
    WordTable table;
    ParseLearningText(learningText({"1\tbreak @ in\tn｜押し｜入る\t口を挟む\t\t\tbreak\tbroke\tbroken"}), "TJ", 1,
                      table, "TJ_enc.dat");
    EXPECT_EQ(table[1].Meanings[0], "n｜押し｜入る");  // phrase meanings are stored as they are
    EXPECT_EQ(table[1].LinkKey1, "break");
    EXPECT_EQ(table[1].LinkKey2, "broken");
    // Clears the Word entry so the Italian parse starts from an empty table.
    table.Clear();
    // Italian columns 3 to 8 are meanings, 9 to 14 link keys in the order 3, 1, 2, 4, 5, 6, 15 is
    // Extra2 and 16 is ignored.
    ParseLearningText(learningText({"1\tcanzone\tm歌\tf人々\tx\tx\tx\tx6\tk3\tk1\tk2\tk4\tk5\tk6\te2\tignored"}),
                      "IT", 1, table, "IT_enc.dat");
    const TTango& t = table[1];
    EXPECT_EQ(t.Meanings[0], "【音楽】歌");
    EXPECT_EQ(t.Meanings[1], "【複】人々");
    EXPECT_EQ(t.Meanings[5], "6");  // "x" dropped, the digit kept for no label
    EXPECT_EQ(t.LinkKey3, "k3");
    EXPECT_EQ(t.LinkKey1, "k1");
    EXPECT_EQ(t.LinkKey2, "k2");
    EXPECT_EQ(t.LinkKey4, "k4");
    EXPECT_EQ(t.LinkKey5, "k5");
    EXPECT_EQ(t.LinkKey6, "k6");
    EXPECT_EQ(t.Extra2, "e2");
}

TEST(ParseLearningTextTest, ReferenceEntriesFollowTheLearningWordsAndRepeatsOverwriteFieldByField) {
    WordTable table;
    ParseLearningText(learningText({"1\tbank\t\t\tn銀行\tn土手", "\tbanking\t\t\tn銀行業", "2\trun\t\t\tv走る",
                                    "\tbanker", "1\tbank1\t\t\t\tn堤防"}),
                      "TT", 2, table, "TT_enc.dat");
    EXPECT_EQ(table.TangoTotal, 2);
    EXPECT_EQ(table.DBTangoTotal, 4);
    EXPECT_EQ(table[3].Word, "banking");
    EXPECT_EQ(table[3].Number, 0);
    EXPECT_EQ(table[4].Word, "banker");
    EXPECT_EQ(table[1].Word, "bank1");
    EXPECT_EQ(table[1].Meanings[0], "銀行");  // empty field: unchanged
    EXPECT_EQ(table[1].Meanings[1], "堤防");
}

TEST(ParseLearningTextTest, LinesOutsideTheTableAreRejectedNotStored) {
    WordTable table;
    const auto r = ParseLearningText(learningText({"1\tok", "30001\ttoo far", "0\tzero", "-3\tneg", "30000\tlast"}),
                                     "TT", 1, table, "TT_enc.dat");
    EXPECT_EQ(r.rejectedLines, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(table[30000].Word, "last");
    EXPECT_EQ(table.DBTangoTotal, 30000);

    // Reference-only entries that would be numbered past the end.
    WordTable full;
    const auto r2 = ParseLearningText(learningText({"\tref1", "\tref2"}), "TT", 29999, full, "TT_enc.dat");
    EXPECT_EQ(full[30000].Word, "ref1");
    EXPECT_EQ(r2.rejectedLines, (std::vector<int>{3}));
}

// A number that is not numeric throws DataFileError carrying the file line and the file name given
// as last argument.
TEST(ParseLearningTextTest, DamagedNumbersAreErrorsNamingTheLine) {
    WordTable table;
    try {
        ParseLearningText(learningText({"1\ta", "x2\tb"}), "TT", 2, table, "TT_enc.dat");
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("TT_enc.dat"), std::string::npos);
    }
    // A version line without a number, or no text at all, also throws.
    EXPECT_THROW(ParseLearningText("Vxyz\r\n", "TT", 0, table, "TT_enc.dat"), DataFileError);
    EXPECT_THROW(ParseLearningText("", "TT", 0, table, "TT_enc.dat"), DataFileError);
}

// For a kind without a field layout only number and headword are stored, and the result flags that
// other fields were skipped.
TEST(ParseLearningTextTest, FilesWithoutLayoutKeepNumberAndHeadwordOnly) {
    WordTable table;
    const auto r = ParseLearningText(learningText({"1\tword\tmore\tfields", "2\tplain"}), "ETB", 2, table, "x");
    EXPECT_TRUE(r.unsupportedFields);
    EXPECT_EQ(table[1].Word, "word");
    EXPECT_EQ(table[1].Pronunciation, "");
    EXPECT_EQ(table[1].Meanings[0], "");
}

// A count of 0 makes the highest number seen the learning count, even out of order, and reference
// entries follow it.
TEST(ParseLearningTextTest, UnknownCountTakesTheHighestNumber) {
    WordTable table;
    ParseLearningText(learningText({"2\tb", "1\ta", "\tref"}), "TT", 0, table, "x");
    EXPECT_EQ(table.TangoTotal, 2);
    EXPECT_EQ(table[3].Word, "ref");
}

// The shipped resource differs from its plain text, decodes to it, and EncodeText of the plain
// text gives back the resource bytes exactly.
TEST(LearningFileFixture, ShippedFileDecodesToItsPlainText) {
    const std::string plain = Bytes(DataFile("plain/TT.txt"));
    const std::string disguised = Bytes(DataFile("resource/TT_enc.dat"));
    EXPECT_NE(plain, disguised);
    EXPECT_EQ(ReadDisguisedFile(DataFile("resource/TT_enc.dat")), plain);
    EXPECT_EQ(EncodeText(plain).value_or(""), disguised);
}

// The context holds pointers to the fixture's own fields, so it stays valid only while the fixture
// lives. Slot 6 is the TT file with 4 learning words, and the trailing empty member leaves the
// user-file reader unset.
class LoadLearningFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_ / "prog" / "resource");
        fs::copy_file(DataFile("resource/TT_enc.dat"), tmp_ / "prog" / "resource" / "TT_enc.dat");
        fs::copy_file(DataFile("resource/ENG_Quote_enc.dat"), tmp_ / "prog" / "resource" / "ENG_Quote_enc.dat");
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "data" / "record");
        catalogue_.Slot(6).Code = "TT";
        catalogue_.Slot(6).TangoTotal = 4;
        settingsContext_.code = "TT";
        settingsContext_.releaseNumber = 801;
        settingsContext_.today = Date{2024, 5, 7};
        settingsContext_.random = &random_;
        DefaultSettings(settings_, settingsContext_, true);
        context_ = LearningFileContext{&paths_, &catalogue_, &settings_, &settingsContext_, &dialogs_, &random_, {}};
    }
    TempFolder tmp_;
    StorePaths paths_;
    Catalogue catalogue_;
    TUD settings_;
    SettingsContext settingsContext_;
    RecordingDialogs dialogs_;
    SeededRandom random_{42};
    LearningFileContext context_;
};

// Loading clears the table first, so slot 20 from an earlier file is emptied. The shipped file has
// version 205, 4 learning words and 2 reference entries, and its meanings are marked up as they
// load.
TEST_F(LoadLearningFileTest, LoadsWordsSetsTheVersionAndStartsRecords) {
    WordTable table;
    table[20].Word = "left over from the previous file";
    CurrentFile current{"TT", 6};
    const auto r = LoadLearningFile(current, table, context_);
    EXPECT_EQ(r.version, 205);
    EXPECT_EQ(catalogue_.Slot(6).Version, 205);
    EXPECT_EQ(table[20].Word, "");
    EXPECT_EQ(table.TangoTotal, 4);
    EXPECT_EQ(table.DBTangoTotal, 6);
    EXPECT_EQ(table[1].Meanings[1], "（預金の）口座");
    EXPECT_EQ(table[2].Meanings[0], "土手〈川の〉");
    EXPECT_EQ(table[2].Meanings[1], "1等");
    EXPECT_EQ(table[2].LinkKey2, "banked");
    EXPECT_EQ(DisplayWord(table[3].Word, false), "take a look");
    EXPECT_EQ(table[5].Word, "banking");
    EXPECT_EQ(table[6].Word, "banker");
    EXPECT_EQ(DisplayWord(table[4].Word, false), "run <v.i.>");
    // No record file yet: every learning word starts new and the file is written.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(table[n].Stage, 1);
        EXPECT_GE(table[n].StarX, 1);
        EXPECT_LE(table[n].StarX, 1024);
    }
    // The reference entry is not given a record and stays at stage 0.
    EXPECT_EQ(table[5].Stage, 0);
    // The new record file has one line per learning word only, 4 here, and no dialog is needed.
    EXPECT_EQ(ReadRecordFileLines(RecordFilePath(paths_, "TT")).size(), 4u);
    EXPECT_TRUE(dialogs_.shown.empty());
}

// When the catalogue has no counts, the loader writes the counts found in the file back into the
// slot.
TEST_F(LoadLearningFileTest, CatalogueWithoutCountsLearnsThemFromTheFile) {
    catalogue_.Slot(6).TangoTotal = 0;
    catalogue_.Slot(6).DBTangoTotal = 0;
    WordTable table;
    LoadLearningFile(CurrentFile{"TT", 6}, table, context_);
    EXPECT_EQ(table.TangoTotal, 4);
    EXPECT_EQ(catalogue_.Slot(6).TangoTotal, 4);
    EXPECT_EQ(catalogue_.Slot(6).DBTangoTotal, 6);
}

TEST_F(LoadLearningFileTest, MissingLearningFileIsAnError) {
    fs::remove(tmp_ / "prog" / "resource" / "TT_enc.dat");
    WordTable table;
    EXPECT_THROW(LoadLearningFile(CurrentFile{"TT", 6}, table, context_), DataFileError);
}

TEST_F(LoadLearningFileTest, CapacityRejectionIsReported) {
    WriteBytes(tmp_ / "prog" / "resource" / "DT_enc.dat",
               *EncodeText(learningText({"1\ta", "2\tb", "3\tc", "30001\td"})));
    catalogue_.Slot(27).Code = "DT";
    catalogue_.Slot(27).TangoTotal = 3;
    WordTable table;
    const auto r = LoadLearningFile(CurrentFile{"DT", 27}, table, context_);
    EXPECT_EQ(r.rejectedLines, (std::vector<int>{5}));
    EXPECT_EQ(catalogue_.Slot(27).TangoTotal, 3);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find("30000"), std::string::npos);
    EXPECT_EQ(table[3].Word, "c");
}

// User files are not parsed here: with no reader hook the table stays empty and no change is
// reported.
TEST_F(LoadLearningFileTest, UserFilesGoThroughTheReaderHook) {
    WordTable table;
    // Without a reader nothing is loaded.
    const auto none = LoadLearningFile(CurrentFile{"U1", 32}, table, context_);
    EXPECT_EQ(table.TangoTotal, 0);
    EXPECT_FALSE(none.userFileChanged);

    // The hook fills the table and the FirstLetterIndex itself and returns true; the loader then
    // copies its count into the catalogue and writes a record line per word.
    context_.readUserWordFile = [this](const StorePaths& paths, int slot, WordTable& t, FirstLetterIndex& index) {
        EXPECT_EQ(slot, 32);
        WriteBytes(LearningFilePath(paths, slot), "sheet");
        const char* words[] = {"capybara", "wombat", "pika"};
        for (int n = 1; n <= 3; ++n) {
            t[n].Word = words[n - 1];
            t[n].Number = n;
            ResetWordRecord(t[n], false, random_);
            index.Add(words[n - 1], n);
        }
        t.TangoTotal = t.DBTangoTotal = 3;
        return true;
    };
    LoadLearningFile(CurrentFile{"U1", 32}, table, context_);
    EXPECT_EQ(catalogue_.Slot(32).TangoTotal, 3);
    EXPECT_EQ(ReadRecordFileLines(RecordFilePath(paths_, "U1")).size(), 3u);
}

// The quote file's version goes to the catalogue. QuoteCount is 5 while only 3 entries are filled,
// and entry 4 is empty.
TEST_F(LoadLearningFileTest, QuotationList) {
    QuoteList quotes;
    LoadQuotes(paths_, quotes, catalogue_);
    EXPECT_EQ(catalogue_.QuoteVersion, 203);
    EXPECT_EQ(quotes.QuoteCount, 5);
    EXPECT_EQ(quotes.EntryCount(), 3);
    EXPECT_EQ(quotes[1].Word, "All's well that ends well.");
    EXPECT_EQ(quotes[1].Meanings[0], "終わりよければ");
    EXPECT_EQ(quotes[1].Meanings[1], "すべてよし");
    EXPECT_EQ(quotes[1].LinkKey1, "");  // processing stopped at the empty field 4
    EXPECT_EQ(quotes[2].MeaningText, "時は金なり");
    EXPECT_EQ(quotes[3].Meanings[1], "〈b〉");
    EXPECT_EQ(quotes[3].LinkKey1, "leap");
    EXPECT_EQ(quotes[3].LinkKey2, "looks");
    EXPECT_EQ(quotes[4].Word, "");
    // Indexing past the list's bound throws instead of returning an empty entry.
    EXPECT_THROW(quotes[8001], std::out_of_range);
}

}  // namespace
}  // namespace veltara
