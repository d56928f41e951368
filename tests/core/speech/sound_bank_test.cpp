/*
 * Exercises SoundBank, which reads one wave file per sound name from a resource folder, fills
 * numbered channels on a SoundBackend according to the typing sound type, sets channel volumes and
 * plays sounds by name. RecordingBackend records every fill, volume and play, so tests can assert
 * on channel numbers. Settings are read through a callback, so a test changes them and then calls
 * loadSounds or applySoundVolumes to make them take effect. Further tests cover the volume
 * conversion, how a typing type picks its click names, the typing sound menu with its old release
 * marker, and the shipped sound files.
 */
#include "core/speech/sound_bank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <map>

#include "../core_test_util.h"
#include "core/platform/random.h"
#include "core/speech/typing_sound_menu.h"

namespace veltara {
namespace {

namespace fs = std::filesystem;
using veltara::testing::RecordingDialogs;
using veltara::testing::TempFolder;

// Records what the bank asks of the device.
class RecordingBackend : public SoundBackend {
public:
    // initialise returns this value; false makes the bank behave as if there were no sound device.
    bool device = true;
    // Holds the last volume set for each channel, in hundredths of a decibel.
    std::map<int, int> volume;
    std::vector<int> played;
    // Lists the channels that received wave data, in the order they were filled.
    std::vector<int> filled;
    bool initialise() override { return device; }
    void setChannel(int ch, const std::string&, const WaveData&) override { filled.push_back(ch); }
    void clearChannel(int) override {}
    void setVolume(int ch, int db) override { volume[ch] = db; }
    void stop(int) override {}
    void play(int ch) override { played.push_back(ch); }
};

class FixedRandom : public Random {
public:
    std::vector<int> values;
    size_t next = 0;
    // Returns the scripted values in a cycle, each reduced modulo n, or 0 when nothing is
    // scripted.
    int below(int n) override { return values.empty() ? 0 : values[next++ % values.size()] % n; }
};

// A resource folder with a valid file for every sound name.
class SoundBankTest : public ::testing::Test {
protected:
    // Every name in the load order gets the same good file, so all loads succeed until a test
    // overwrites or deletes one.
    void SetUp() override {
        for (const auto& name : SoundLoadOrder())
            fs::copy_file(fs::path(VELTARA_TEST_DATA_DIR) / "speech/good.wav", dir / (name + ".dat"),
                          fs::copy_options::overwrite_existing);
    }
    // The lambda reads the fixture's settings at each call, so changes made after construction
    // reach the bank on its next load.
    SoundBank makeBank() {
        return SoundBank(backend, dir.string(), [this] { return settings; });
    }
    TempFolder tmp;
    // tmp is declared before dir, so the folder already exists when its path is taken.
    const fs::path dir = tmp.path();
    RecordingBackend backend;
    SoundSettings settings;
};

TEST_F(SoundBankTest, AlternatingSoundsOverlapTheirPredecessor) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.initialise());
    settings.typingSoundType = 5;
    bank.loadSounds();
    for (const char* n : {"FIRSTTIME", "FIRSTTIME", "REVIEW", "FIRSTTIME", "REVIEW", "REVIEW",
                          "TYPE4-5D", "TYPE4-5D", "TYPE4-5C", "TYPE4-5C", "CORRECT"})
        bank.playSound(n);
    // A sound that repeats the one just played goes to its second channel. FIRSTTIME twice gives 4
    // then 5, but after REVIEW it is back on 4. REVIEW gives 7 then 8 only when it is played twice
    // in a row.
    EXPECT_EQ(backend.played, (std::vector<int>{4, 5, 7, 4, 7, 8, 22, 30, 21, 29, 2}));
}

TEST_F(SoundBankTest, EachTypeLoadsItsOwnClicksAndTheAlwaysFiles) {
    struct Case {
        int type;
        std::vector<std::pair<int, const char*>> expected;  // channel -> sound
        std::vector<int> empty;
    };
    // Each case lists channels that must hold a given sound and channels that must stay empty.
    // Channels are shared between types: type 10 puts TYPE10 on channel 29, which type 5 fills
    // with TYPE4-5C.
    const Case cases[] = {
        {8, {{27, "TYPE8"}, {0, "NORM_FIN"}, {15, "SKIN"}}, {1, 16, 21, 29, 36}},
        {2, {{16, "TYPE1-2C"}, {17, "TYPE1-2D"}, {19, "TYPE1-2F"}}, {20, 21}},
        {5, {{21, "TYPE4-5C"}, {29, "TYPE4-5C"}, {32, "TYPE4-5F"}}, {16, 33}},
        {10, {{29, "TYPE10"}}, {21, 30}},
        {16, {{35, "TYPE16"}}, {34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new bank is built for each case, so sounds loaded for one type cannot satisfy the next
        // case.
        auto bank = makeBank();
        ASSERT_TRUE(bank.initialise());
        settings.typingSoundType = c.type;
        bank.loadSounds();
        for (const auto& [ch, name] : c.expected) EXPECT_EQ(bank.channelSound(ch), name) << ch;
        for (int ch : c.empty) EXPECT_EQ(bank.channelSound(ch), "") << ch;
    }
}

TEST_F(SoundBankTest, TypingVolumeBelowFiftyLoadsNothingUntilRaised) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.initialise());
    settings.typingVol = 49;
    bank.loadSounds();
    // Below 50, the typing volume stops all loading, even of non-typing sounds such as CORRECT.
    EXPECT_TRUE(backend.filled.empty());
    bank.playSound("CORRECT");
    EXPECT_TRUE(backend.played.empty());
    settings.typingVol = 50;
    bank.loadSounds();
    EXPECT_EQ(bank.channelSound(2), "CORRECT");
    bank.playSound("CORRECT");
    EXPECT_EQ(backend.played, std::vector<int>{2});
    // Sound channels follow soundVol and typing channels follow typingVol, each minus 2000.
    // Channel 2 gets 900 - 2000 under the default settings, and channel 16 gets 50 - 2000.
    EXPECT_EQ(backend.volume[2], 900 - 2000);
    EXPECT_EQ(backend.volume[16], 50 - 2000);
}

TEST_F(SoundBankTest, VolumeZeroSilencesOnlyItsGroupAndKeepsTheLastVolume) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.initialise());
    settings.soundVol = 1500;
    bank.loadSounds();
    // soundVol 1500 gives 1500 - 2000 = -500.
    EXPECT_EQ(backend.volume[0], -500);
    settings.soundVol = 0;
    settings.typingVol = 2000;
    // A zero volume leaves that group's channels at their last level and keeps them from playing.
    // The typing group at 2000 gets 0 and still plays.
    bank.applySoundVolumes();
    EXPECT_EQ(backend.volume[15], -500);  // kept
    EXPECT_EQ(backend.volume[16], 0);     // full level
    bank.playSound("WRONG");
    bank.playSound("TYPE1-2C");
    EXPECT_EQ(backend.played, std::vector<int>{16});
}

TEST_F(SoundBankTest, BrokenFileLeavesItsChannelEmptyAndSilent) {
    fs::copy_file(fs::path(VELTARA_TEST_DATA_DIR) / "speech/short_fmt.wav", dir / "WRONG.dat",
                  fs::copy_options::overwrite_existing);
    // WRONG is overwritten with a file whose fmt chunk is malformed and MASTER is deleted, so two
    // different load failures occur.
    fs::remove(dir / "MASTER.dat");
    auto bank = makeBank();
    ASSERT_TRUE(bank.initialise());
    bank.loadSounds();
    EXPECT_EQ(bank.channelSound(10), "");
    EXPECT_EQ(bank.channelSound(3), "");
    ASSERT_EQ(bank.loadErrors().size(), 2u);
    EXPECT_EQ(bank.loadErrors()[0], (dir / "MASTER.dat").string() + "が、見つかりません");
    // There is one error per failed file, each made of the full path followed by a message for the
    // missing file or the bad fmt chunk, with MASTER's listed first.
    EXPECT_EQ(bank.loadErrors()[1], (dir / "WRONG.dat").string() + "のfmtチャンクが不正です");
    bank.playSound("WRONG");
    bank.playSound("MASTER");
    bank.playSound("NO_SUCH_SOUND");
    // playSound passes over empty channels and unknown names without playing anything.
    EXPECT_TRUE(backend.played.empty());
}

TEST_F(SoundBankTest, NoDeviceIsSilentEverywhere) {
    backend.device = false;
    auto bank = makeBank();
    EXPECT_FALSE(bank.initialise());
    // After a failed initialise, reinitSound and playSound reach the backend for nothing: no
    // fills, no plays and no volumes.
    bank.reinitSound();
    bank.playSound("CORRECT");
    EXPECT_TRUE(backend.filled.empty());
    EXPECT_TRUE(backend.played.empty());
    EXPECT_TRUE(backend.volume.empty());
}

TEST(SoundVolume, SettingBecomesHundredthsOfADecibelAndALinearFactor) {
    // A setting of 2000 is full level, because the value in hundredths of a decibel is the setting
    // minus 2000.
    EXPECT_EQ(VolumeToHundredthsDb(2000), 0);
    EXPECT_EQ(VolumeToHundredthsDb(900), -1100);
    EXPECT_DOUBLE_EQ(HundredthsDbToLinear(0), 1.0);
    // The linear factor is 10^(h / 2000). So -2000 hundredths is -20 dB, a factor of 0.1, and -600
    // is 10^-0.3, about 0.501187.
    EXPECT_NEAR(HundredthsDbToLinear(-2000), 0.1, 1e-12);  // -20 dB
    EXPECT_NEAR(HundredthsDbToLinear(-600), 0.501187, 1e-6);  // -6 dB
}

TEST(TypingSound, NamesPerType) {
    FixedRandom r;
    r.values = {0, 1, 2, 3};
    // With draws 0 to 3, the types that share a set of clicks vary the letter suffix. Types 3, 8
    // and 16 give one name here, and 0 and 17 lie outside 1 to 16 and give an empty name.
    EXPECT_EQ(TypingSoundName(1, r), "TYPE1-2C");
    EXPECT_EQ(TypingSoundName(2, r), "TYPE1-2C");
    EXPECT_EQ(TypingSoundName(2, r), "TYPE1-2D");
    EXPECT_EQ(TypingSoundName(5, r), "TYPE4-5E");
    EXPECT_EQ(TypingSoundName(5, r), "TYPE4-5F");
    EXPECT_EQ(TypingSoundName(3, r), "TYPE3");
    EXPECT_EQ(TypingSoundName(8, r), "TYPE8");
    EXPECT_EQ(TypingSoundName(16, r), "TYPE16");
    EXPECT_EQ(TypingSoundName(0, r), "");
    EXPECT_EQ(TypingSoundName(17, r), "");
    // Every name a type can give is loaded for that type.
    SeededRandom seeded(7);
    // Any name a type can draw must be one that loadSounds loads for that type; otherwise it would
    // be played on an empty channel.
    for (int type = 1; type <= 16; ++type)
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(SoundNeededForType(TypingSoundName(type, seeded), type));
}

class RecordingSound : public SoundOutput {
public:
    std::vector<std::string> played;
    int loads = 0;
    void playSound(const std::string& n) override { played.push_back(n); }
    // Counts reloads, so the menu tests can tell when the bank was asked to load again.
    void loadSounds() override { ++loads; }
};

TEST(TypingSoundMenu, OldReleaseMarkerAsksForAnUpgradeButKeepsTheChoice) {
    TempFolder tmp;
    const fs::path dir = tmp.path();
    RecordingDialogs dialogs;
    RecordingSound sound;
    int setting = 1;
    // Without the marker: "SKIN" and a reload.
    EXPECT_EQ(ChooseTypingSound(12, false, dir.string(), setting, dialogs, sound), 12);
    EXPECT_EQ(sound.played, std::vector<std::string>{"SKIN"});
    EXPECT_EQ(sound.loads, 1);
    EXPECT_TRUE(dialogs.shown.empty());

    // The marker with its exact old time stamp (local time).
    const fs::path marker = dir / "W.qda";
    { std::ofstream(marker) << "x"; }
    // tm_isdst = -1 lets mktime work out daylight saving by itself.
    std::tm tm{};
    tm.tm_year = 2005 - 1900; tm.tm_mon = 6; tm.tm_mday = 19;
    tm.tm_hour = 11; tm.tm_min = 12; tm.tm_sec = 2; tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timespec times[2] = {{t, 0}, {t, 0}};
    // Sets both the access time and the modification time of the marker to the stamp.
    ASSERT_EQ(utimensat(AT_FDCWD, marker.c_str(), times, 0), 0);
    ASSERT_TRUE(HasOldReleaseMarker(dir.string()));

    EXPECT_EQ(ChooseTypingSound(12, false, dir.string(), setting, dialogs, sound), 12);
    // The upgrade message is shown, yet the setting still changes to 12 and the bank still
    // reloads.
    EXPECT_EQ(setting, 12);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], kTypingSoundUpgradeMessage);
    EXPECT_EQ(sound.loads, 2);
    // Types below 10 never need the upgrade.
    ChooseTypingSound(9, false, dir.string(), setting, dialogs, sound);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(sound.played.back(), "SKIN");
    // While starting up: no sound, no message, no reload.
    ChooseTypingSound(14, true, dir.string(), setting, dialogs, sound);
    EXPECT_EQ(setting, 14);
    // loads stays at 3, the count the type 9 call reached, while the setting still changes to 14.
    EXPECT_EQ(sound.loads, 3);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // One second off is not the marker.
    const timespec later[2] = {{t + 1, 0}, {t + 1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, marker.c_str(), later, 0), 0);
    // The stamp must match to the second.
    EXPECT_FALSE(HasOldReleaseMarker(dir.string()));
}

TEST(TypingSoundMenu, CaptionsInMenuOrder) {
    const auto& c = TypingSoundCaptions();
    EXPECT_EQ(c[0], "Helicon");
    EXPECT_EQ(c[4], "Olympus+");
    EXPECT_EQ(c[8], "Kalliope");
    EXPECT_EQ(c[9], "Hit 1");
    EXPECT_EQ(c[15], "Hit 7");
}

}  // namespace
}  // namespace veltara

namespace veltara {
namespace {

TEST(ShippedSounds, EveryTypeLoadsWithoutAnError) {
    const std::string resource = std::string(VELTARA_SOURCE_DIR) + "/data/resource";
    // The test is skipped until the sound files are present in the source tree.
    if (!std::filesystem::exists(resource + "/CORRECT.dat")) GTEST_SKIP() << "no sounds shipped yet";
    RecordingBackend backend;
    SoundSettings settings;
    SoundBank bank(backend, resource, [&] { return settings; });
    ASSERT_TRUE(bank.initialise());
    for (int type = 1; type <= 16; ++type) {
        settings.typingSoundType = type;
        bank.loadSounds();
        EXPECT_TRUE(bank.loadErrors().empty()) << type << ": " << bank.loadErrors().front();
        // Seeding with the type keeps the checked click name the same on every run.
        SeededRandom random{uint64_t(type)};
        // The first channel of a name the type can draw must be filled.
        EXPECT_FALSE(bank.channelSound(ChannelsOfSound(TypingSoundName(type, random)).front()).empty());
    }
    for (const auto& name : SoundLoadOrder()) {
        const auto r = ReadWaveFile(resource + "/" + name + ".dat");
        ASSERT_TRUE(r.wave) << r.error;
        EXPECT_EQ(r.wave->format.formatTag, 1) << name;  // PCM
        EXPECT_GT(r.wave->samples.size(), 100u) << name;
    }
}

}  // namespace
}  // namespace veltara
