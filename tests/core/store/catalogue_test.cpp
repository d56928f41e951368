/*
 * Tests the file catalogue across several areas: the site catalogue read by line position; the
 * local catalogue built from it and saved as a maker file, a user file and a titles file; loading
 * of older layouts; the study queue built from slots switched on; the dates file of last-write
 * times; and fetching the site catalogue through a SiteDownloader. CatalogueTest writes a site
 * catalogue into the data folder and reads it in SetUp, so each test starts with site_ filled and
 * no local catalogue files. ModifiedDatesTest sets TZ to UTC for its duration, and puts the
 * previous value back in TearDown.
 */
#include "core/store/catalogue.h"

#include <sys/time.h>

#include <cstdlib>
#include <ctime>

#include "core/store/folders.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// A site catalogue offering TT (v 230), TJ, IT and DT; the others are unknown.
std::string siteText(int release = 900) {
    // The first two lines are a name and the release number. Then comes one 15-line block per
    // maker slot, each value following its key, and finally a quotation block.
    std::vector<std::string> lines{"Veltara", std::to_string(release)};
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const std::string code = SlotToCode(slot);
        const bool offered = code == "TT" || code == "TJ" || code == "IT" || code == "DT";
        // An offered slot's version is 200 plus five times the slot number: TT in slot 6 gets 230,
        // TJ in 7 gets 235, IT in 8 gets 240, and the other slots get 0.
        std::vector<std::string> block{"--------", "Code", code, "Version", offered ? std::to_string(200 + slot * 5) : "0",
                                       "Title", code + " の単語", "k1", "v1", "k2", "v2", "TangoTotal",
                                       offered ? "2000" : "0", "DBTangoTotal", offered ? "2100" : "0"};
        lines.insert(lines.end(), block.begin(), block.end());
    }
    // The last block gives quotation version 205 and etymology version 300.
    for (const char* l : {"--------", "ENG_Quote_enc", "205", "Etymology_enc", "300"}) lines.push_back(l);
    return CrLf(lines);
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "prog");
        WriteBytes(paths_.DataPath(kSiteCatalogueFile), siteText());
        ReadSiteCatalogue(paths_.DataPath(kSiteCatalogueFile), site_);
    }
    std::vector<std::string> lines(const char* relative) { return ReadTextLines(paths_.DataPath(relative)); }

    TempFolder tmp_;
    StorePaths paths_;
    SiteCatalogue site_;
};

TEST_F(CatalogueTest, SiteCatalogueIsReadByPosition) {
    EXPECT_EQ(site_.ReleaseNumber, 900);
    EXPECT_EQ(site_.QuoteVersion, 205);
    EXPECT_EQ(site_.Entries[6].Code, "TT");
    EXPECT_EQ(site_.Entries[6].Version, 230);
    EXPECT_EQ(site_.Entries[6].Title, "TT の単語");
    // The four lines between Title and TangoTotal are kept as they stand, in Reserved.
    EXPECT_EQ(site_.Entries[6].Reserved, (std::array<std::string, 4>{"k1", "v1", "k2", "v2"}));
    EXPECT_EQ(site_.Entries[6].DBTangoTotal, 2100);
    EXPECT_EQ(site_.Entries[5].Code, "NIL");
}

TEST_F(CatalogueTest, NewCatalogueComesFromTheSiteWithOnlyTTSwitchedOn) {
    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    EXPECT_EQ(c.ReleaseNumber, 900);
    EXPECT_EQ(c.FileManager, "ON");
    // Quotation and etymology versions start at 201, not at the site's 205 and 300.
    EXPECT_EQ(c.QuoteVersion, 201);
    EXPECT_EQ(c.EtymologyVersion, 201);
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        // Slot 6 holds TT, and without a Default_ON file it is the only slot switched on.
        EXPECT_EQ(c.Slot(slot).OnOff, slot == 6 ? "ON" : "OFF") << slot;
        EXPECT_EQ(c.Slot(slot).Order, std::to_string(slot));
        EXPECT_EQ(c.Slot(slot).PopUp, "ON");
        EXPECT_EQ(c.Slot(slot).PopUpWN, 10);
    }
    EXPECT_EQ(c.Slot(6).TangoTotal, 2000);
    // User slots begin at 32 with code U1; slot 49 is the 18th user slot, titled by its number.
    EXPECT_EQ(c.Slot(32).Code, "U1");
    EXPECT_EQ(c.Slot(49).Title, "ユーザー 18");
    // Both files are written at once in the current layout, and the titles file is made.
    EXPECT_EQ(lines(kCataloguePcFile).size(), 784u);
    EXPECT_EQ(lines(kCatalogueUserFile).size(), 234u);
    EXPECT_EQ(lines(kUserTitlesFile).size(), 18u);
    // Block 6 starts at 4 + 25 * 5, and its third line is the code.
    EXPECT_EQ(lines(kCataloguePcFile)[4 + 25 * 5 + 2], "TT");
}

TEST_F(CatalogueTest, DefaultOnFileChoosesTheFileSwitchedOn) {
    // Default_ON.dat in the program folder names IT, so slot 8 is switched on instead of TT.
    WriteBytes(tmp_ / "prog" / "Default_ON.dat", "IT\r\n");
    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    EXPECT_EQ(c.Slot(8).OnOff, "ON");
    EXPECT_EQ(c.Slot(6).OnOff, "OFF");
}

TEST_F(CatalogueTest, SavedCatalogueLoadsBackUnchanged) {
    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    c.ReleaseNumber = 950;
    c.FileManager = "OFF";
    c.QuoteVersion = 222;
    c.EtymologyVersion = 333;
    c.Slot(7).OnOff = "ON";
    c.Slot(7).Order = "3";
    c.Slot(7).PopUpDate = "2024/05/07 13:05:09";
    c.Slot(7).PopUpWN = 25;
    c.Slot(40).OnOff = "ON";
    c.Slot(40).PopUp = "OFF";
    c.Slot(40).PopUpDate = "2024/06/01";
    c.Slot(40).Title = "私の単語";
    SaveCatalogue(paths_, c);
    SaveUserTitles(paths_, c);

    Catalogue back;
    // An empty site catalogue means every value read back must come from the saved files alone.
    LoadCatalogue(paths_, SiteCatalogue{}, back);
    EXPECT_EQ(back.ReleaseNumber, 950);
    EXPECT_EQ(back.FileManager, "OFF");
    EXPECT_EQ(back.QuoteVersion, 222);
    EXPECT_EQ(back.EtymologyVersion, 333);
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const TDBF& a = c.Slot(slot);
        const TDBF& b = back.Slot(slot);
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(a.OnOff, b.OnOff);
        EXPECT_EQ(a.Order, b.Order);
        EXPECT_EQ(a.PopUp, b.PopUp);
        EXPECT_EQ(a.PopUpDate, b.PopUpDate);
        EXPECT_EQ(a.PopUpWN, b.PopUpWN);
        EXPECT_EQ(a.Title, b.Title) << slot;
        // Version, Reserved and the two totals are compared only for maker slots.
        if (slot <= kMakerSlots) {
            EXPECT_EQ(a.Version, b.Version);
            EXPECT_EQ(a.Reserved, b.Reserved);
            EXPECT_EQ(a.TangoTotal, b.TangoTotal);
            EXPECT_EQ(a.DBTangoTotal, b.DBTangoTotal);
        }
    }
}

TEST_F(CatalogueTest, OlderLayoutsWithoutPopUpLinesAreReadInStepAndRewritten) {
    // In the older PC layout each block has 19 lines, without the PopUp, PopUpDate and PopUpWN key
    // and value pairs of the current 25-line block.
    std::vector<std::string> pc{"Veltara", "700", "FileManager", "ON"};
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        std::vector<std::string> block{"--------", "Code", SlotToCode(slot), "Version", std::to_string(slot),
                                       "OnOff", "OFF", "Order", std::to_string(100 - slot), "Title",
                                       "T" + std::to_string(slot), "a", "b", "c", "d", "TangoTotal",
                                       std::to_string(slot * 2), "DBTangoTotal", std::to_string(slot * 3)};
        pc.insert(pc.end(), block.begin(), block.end());
    }
    // No quotation block at all: both versions fall back to 201.
    std::vector<std::string> user;
    // Older user blocks have 7 lines, against 13 in the current layout.
    for (int n = 1; n <= kUserSlots; ++n) {
        std::vector<std::string> block{"--------", "Code", "U" + std::to_string(n), "OnOff", n == 18 ? "ON" : "OFF",
                                       "Order", std::to_string(60 + n)};
        user.insert(user.end(), block.begin(), block.end());
    }
    WriteBytes(paths_.DataPath(kCataloguePcFile), CrLf(pc));
    WriteBytes(paths_.DataPath(kCatalogueUserFile), CrLf(user));

    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    EXPECT_EQ(c.ReleaseNumber, 700);
    EXPECT_EQ(c.QuoteVersion, 201);
    EXPECT_EQ(c.EtymologyVersion, 201);
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        EXPECT_EQ(c.Slot(slot).Version, slot);
        EXPECT_EQ(c.Slot(slot).Title, "T" + std::to_string(slot));
        EXPECT_EQ(c.Slot(slot).Reserved[3], "d");
        EXPECT_EQ(c.Slot(slot).DBTangoTotal, slot * 3);
        // Missing pop-up values take the defaults: ON, an empty date, and 10.
        EXPECT_EQ(c.Slot(slot).PopUp, "ON");
        EXPECT_EQ(c.Slot(slot).PopUpDate, "");
        EXPECT_EQ(c.Slot(slot).PopUpWN, 10);
    }
    for (int n = 1; n <= kUserSlots; ++n) {
        EXPECT_EQ(c.Slot(31 + n).Code, "U" + std::to_string(n));
        EXPECT_EQ(c.Slot(31 + n).Order, std::to_string(60 + n)) << n;
        EXPECT_EQ(c.Slot(31 + n).PopUpWN, 10);
    }
    EXPECT_EQ(c.Slot(49).OnOff, "ON");
    // Rewritten in the current layout: every block has its 25 or 13 lines.
    const auto pcLines = lines(kCataloguePcFile);
    ASSERT_EQ(pcLines.size(), 784u);
    // In block 1, the separator is followed by the Code, Version, OnOff and Order pairs. That puts
    // the PopUp key at offset 9 with its value at 10, the PopUpDate value at 12, and the PopUpWN
    // value at 14.
    EXPECT_EQ(pcLines[4 + 9], "PopUp");
    EXPECT_EQ(pcLines[4 + 10], "ON");
    EXPECT_EQ(pcLines[4 + 12], "");
    EXPECT_EQ(pcLines[4 + 14], "10");
    EXPECT_EQ(lines(kCatalogueUserFile).size(), 234u);
}

TEST_F(CatalogueTest, TrayReadingWritesNothing) {
    Catalogue none;
    // When the catalogue files are absent, ReadCatalogueFiles returns false and creates no files.
    EXPECT_FALSE(ReadCatalogueFiles(paths_, none));
    EXPECT_FALSE(fs::exists(paths_.DataPath(kUserTitlesFile)));  // nothing created

    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    c.Slot(36).OnOff = "ON";
    c.Slot(36).PopUpDate = "2024/05/07 8:00:00";
    c.Slot(36).Title = "五番目";
    SaveCatalogue(paths_, c);
    SaveUserTitles(paths_, c);
    const auto before = fs::last_write_time(paths_.DataPath(kCataloguePcFile));
    Catalogue tray;
    ASSERT_TRUE(ReadCatalogueFiles(paths_, tray));
    EXPECT_EQ(tray.Slot(36).Title, "五番目");
    EXPECT_EQ(tray.Slot(36).PopUpDate, "2024/05/07 8:00:00");
    EXPECT_EQ(tray.Slot(6).Code, "TT");
    EXPECT_EQ(tray.Slot(6).OnOff, "ON");
    // The unchanged write time shows that the tray read did not rewrite the PC file.
    EXPECT_EQ(fs::last_write_time(paths_.DataPath(kCataloguePcFile)), before);
}

TEST_F(CatalogueTest, TitlesFileInCp932FromWindowsIsRead) {
    // "ユーザー 1" .. in CP932 for the first line; the rest missing (a short file).
    WriteBytes(paths_.DataPath(kUserTitlesFile), "\x8E\x84\x82\xCC\x92\x50\x8C\xEA\r\n");  // 私の単語
    Catalogue c;
    LoadUserTitles(paths_, c);
    // Slot 32 is user file 1 and takes the first line. Slot 33 has no line and keeps its numbered
    // default title.
    EXPECT_EQ(c.Slot(32).Title, "私の単語");
    EXPECT_EQ(c.Slot(33).Title, "ユーザー 2");
}

TEST_F(CatalogueTest, ANonNumberIsAnErrorNamingFileAndLine) {
    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    auto pc = lines(kCataloguePcFile);
    // Offset 4 in block 3 is the Version value, since the separator, Code key, code and Version
    // key come first.
    pc[4 + 25 * 2 + 4] = "abc";  // Version of slot 3
    WriteBytes(paths_.DataPath(kCataloguePcFile), CrLf(pc));
    try {
        LoadCatalogue(paths_, site_, c);
        FAIL();
    } catch (const DataFileError& e) {
        // e.line() counts from 1, so it is one more than the vector index of the bad line.
        EXPECT_EQ(e.line(), 4 + 25 * 2 + 5);
        EXPECT_NE(std::string(e.what()).find("FileInfo_PC.dat"), std::string::npos);
    }
}

TEST_F(CatalogueTest, MergeTakesOverUnknownMakerFiles) {
    Catalogue c;
    LoadCatalogue(paths_, site_, c);
    // A ReleaseNumber equal to the site's makes the first merge do nothing.
    c.ReleaseNumber = 900;
    c.Slot(7).Version = 0;  // TJ not installed
    c.Slot(7).OnOff = "ON";
    c.Slot(7).Order = "2";
    c.Slot(6).Version = 100;  // TT known in an older version: left alone

    MergeSiteCatalogue(c, site_, false);  // same release: nothing happens
    EXPECT_EQ(c.Slot(7).Version, 0);

    site_.ReleaseNumber = 901;
    // A newer site release fills maker slots whose version is 0: TJ gets 235 and 2000 words, while
    // keeping its OnOff and Order. TT, already known at version 100, is not raised.
    MergeSiteCatalogue(c, site_, false);
    EXPECT_EQ(c.ReleaseNumber, 901);
    EXPECT_EQ(c.Slot(7).Version, 235);
    EXPECT_EQ(c.Slot(7).TangoTotal, 2000);
    EXPECT_EQ(c.Slot(7).OnOff, "ON");
    EXPECT_EQ(c.Slot(7).Order, "2");
    EXPECT_EQ(c.Slot(6).Version, 100);

    c.Slot(8).Version = 0;
    c.Slot(8).OnOff = "ON";
    c.Slot(8).Order = "1";
    const int before = c.ReleaseNumber;
    // With the last argument true, the release number stays as it was, and the taken-over IT slot
    // is switched OFF with order 8.
    MergeSiteCatalogue(c, site_, true);
    EXPECT_EQ(c.ReleaseNumber, before);
    EXPECT_EQ(c.Slot(8).Version, 240);
    EXPECT_EQ(c.Slot(8).OnOff, "OFF");
    EXPECT_EQ(c.Slot(8).Order, "8");
}

TEST(StudyQueueTest, OrderedByOrderThenSlotAndOnlyWhatIsDue) {
    Catalogue c;
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        c.Slot(slot).Code = SlotToCode(slot);
        c.Slot(slot).Order = std::to_string(slot);
    }
    const auto on = [&](int slot, const char* order, const char* popUpDate = "") {
        c.Slot(slot).OnOff = "ON";
        c.Slot(slot).Order = order;
        c.Slot(slot).PopUpDate = popUpDate;
    };
    on(27, "5");                              // DT
    on(6, "5");                               // TT: same order, lower slot first
    on(33, "1");                              // U2 first
    on(7, "3", "2024/05/08 6:00:00");         // TJ: due tomorrow, left out today
    on(8, "4", "2024/05/07 23:59:59");        // IT: due later today counts as today
    on(28, "0");                              // DJ: order 0 never studied
    c.Slot(9).Order = "2";                    // off
    const Date today{2024, 5, 7};

    const StudyQueue q = BuildStudyQueue(c, today, 0);
    // U2 comes first at order 1, then IT at 4, then TT and DT, both at 5, with slot 6 ahead of
    // slot 27. TJ is due tomorrow, DJ has order 0, and slot 9 is off.
    EXPECT_EQ(q.Codes, (std::vector<std::string>{"U2", "IT", "TT", "DT"}));
    // The goal simulation's day offset reaches tomorrow's file.
    EXPECT_EQ(BuildStudyQueue(c, today, 1).Codes, (std::vector<std::string>{"U2", "TJ", "IT", "TT", "DT"}));

    StudyQueue queue = q;
    CurrentFile current;
    // With false, NextQueuedFile takes the front code into current and leaves the queue at four
    // codes. With true it takes the front code and removes it, so two calls with true end on IT
    // with TT and DT left.
    ASSERT_TRUE(NextQueuedFile(queue, current, false));
    EXPECT_EQ(current.Code, "U2");
    EXPECT_EQ(current.Slot, 33);
    EXPECT_TRUE(current.IsUserFile());
    EXPECT_EQ(queue.Codes.size(), 4u);
    ASSERT_TRUE(NextQueuedFile(queue, current, true));
    ASSERT_TRUE(NextQueuedFile(queue, current, true));
    EXPECT_EQ(current.Code, "IT");
    EXPECT_FALSE(current.IsUserFile());
    EXPECT_EQ(queue.Codes, (std::vector<std::string>{"TT", "DT"}));
    queue.Codes.clear();
    // An empty queue returns false and leaves current as it was.
    EXPECT_FALSE(NextQueuedFile(queue, current, true));
    EXPECT_EQ(current.Code, "IT");

    c.Slot(6).Order = "x";
    // A non-numeric Order makes the queue builder throw DataFileError.
    EXPECT_THROW(BuildStudyQueue(c, today, 0), DataFileError);
}

class ModifiedDatesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        // UTC makes the dates written to the dates file match the UTC times set by touch.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // Sets a file's last-write time to a UTC date and time.
    void touch(const fs::path& file, int y, int mo, int d, int h, int mi, int s) {
        WriteBytes(file, "x");
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // The access time and the modification time are both set to the same UTC second.
        const timeval times[2] = {{timegm(&tm), 0}, {timegm(&tm), 0}};
        ASSERT_EQ(utimes(file.c_str(), times), 0);
    }
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(ModifiedDatesTest, DatesOfAllFortyNineFiles) {
    touch(tmp_ / "prog" / "resource" / "TT_enc.dat", 2024, 5, 7, 13, 5, 9);
    touch(paths_.DataPath("word_user/User_3.xls"), 2023, 12, 1, 0, 0, 0);
    SaveModifiedDates(paths_);
    const auto l = lines(kModifiedDatesFile);
    ASSERT_EQ(l.size(), 49u);
    // Index 5 is slot 6, TT, and takes the time of its resource file.
    EXPECT_EQ(l[5], "2024/05/07 13:05:09");
    EXPECT_EQ(l[33], "2023/12/01");  // midnight: the date alone
    EXPECT_EQ(l[4], "1899/12/30");   // slot 5 has no code
    EXPECT_EQ(l[6], "1899/12/30");   // TJ not installed
}

TEST_F(ModifiedDatesTest, UserFileChangedComparesTheStoredText) {
    const fs::path sheet = paths_.DataPath("word_user/User_2.xls");
    touch(sheet, 2024, 1, 2, 3, 4, 5);
    // No dates file yet: it is written first, so the sheet counts as unchanged.
    EXPECT_FALSE(UserFileChanged(paths_, 33, sheet));
    EXPECT_TRUE(fs::exists(paths_.DataPath(kModifiedDatesFile)));
    touch(sheet, 2024, 1, 2, 3, 4, 6);
    EXPECT_TRUE(UserFileChanged(paths_, 33, sheet));
    SaveModifiedDates(paths_);
    EXPECT_FALSE(UserFileChanged(paths_, 33, sheet));
    EXPECT_TRUE(UserFileChanged(paths_, 33, paths_.DataPath("word_user/User_9.xls")));  // missing file
}

TEST_F(ModifiedDatesTest, OlderDatesFileOfThirtySixLinesIsCompleted) {
    // An older release kept five user files; their dates stand in lines 32..36
    // and are taken for slots 45..49, while slots 37..44 read as the zero date.
    std::vector<std::string> l(36, "1899/12/30");
    l[31] = "2024/01/02 3:04:05";
    WriteBytes(paths_.DataPath(kModifiedDatesFile), CrLf(l));
    const fs::path sheet = paths_.DataPath("word_user/User_14.xls");
    touch(sheet, 2024, 1, 2, 3, 4, 5);
    EXPECT_FALSE(UserFileChanged(paths_, 45, sheet));  // slot 45 repeats line 32
    EXPECT_TRUE(UserFileChanged(paths_, 37, sheet));   // slot 37 is the zero date
}

class FakeDownloader final : public SiteDownloader {
public:
    explicit FakeDownloader(std::string content, bool ok) : content_(std::move(content)), ok_(ok) {}
    // Each requested path is recorded, and the content is written to the target only when the
    // downloader is set to succeed.
    bool Download(const std::string& serverPath, const fs::path& target) override {
        requested.push_back(serverPath);
        if (ok_) WriteBytes(target, content_);
        return ok_;
    }
    std::vector<std::string> requested;

private:
    std::string content_;
    bool ok_;
};

TEST_F(CatalogueTest, SiteDownloadReplacesTheStoredCopyOnlyOnSuccess) {
    SiteCatalogue site;
    FakeDownloader failing(siteText(999), false);
    // A failed download keeps the stored copy at release 900, and the downloader was asked for the
    // site path.
    LoadSiteCatalogue(paths_, site, failing, false);
    EXPECT_EQ(failing.requested, (std::vector<std::string>{"/Programs/FileInfo_SITE.dat"}));
    EXPECT_EQ(site.ReleaseNumber, 900);

    FakeDownloader loading(siteText(999), true);
    LoadSiteCatalogue(paths_, site, loading, true);  // loading phase: no download
    EXPECT_TRUE(loading.requested.empty());
    EXPECT_EQ(site.ReleaseNumber, 900);

    LoadSiteCatalogue(paths_, site, loading, false);
    EXPECT_EQ(site.ReleaseNumber, 999);
    // After a successful download, no temporary download file is left in the data folder.
    EXPECT_FALSE(fs::exists(paths_.DataPath(kDownloadTempFile)));

    fs::remove(paths_.DataPath(kSiteCatalogueFile));
    NullSiteDownloader none;
    // With no stored copy and no working download, loading throws DataFileError.
    EXPECT_THROW(LoadSiteCatalogue(paths_, site, none, false), DataFileError);
}

TEST_F(CatalogueTest, FirstRunStartsFromTheBundledSite) {
    fs::remove(paths_.DataPath(kSiteCatalogueFile));
    WriteBytes(tmp_ / "prog" / kBundledSiteCatalogue, siteText(777));
    SiteCatalogue site;
    NullSiteDownloader none;
    LoadSiteCatalogue(paths_, site, none, true);
    EXPECT_EQ(site.ReleaseNumber, 777);
    // The bundled copy is stored byte for byte as the data folder's site catalogue.
    EXPECT_EQ(Bytes(paths_.DataPath(kSiteCatalogueFile)), siteText(777));
    // Once a copy is stored, the bundled one no longer replaces it.
    WriteBytes(tmp_ / "prog" / kBundledSiteCatalogue, siteText(778));
    LoadSiteCatalogue(paths_, site, none, true);
    EXPECT_EQ(site.ReleaseNumber, 777);
}

}  // namespace
}  // namespace veltara
