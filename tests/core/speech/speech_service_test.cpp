/*
 * Drives SpeechService through fakes for the voice, the character, the sound output, the dialogs
 * and the random source, with settings held in a TUD object. The voice, character and sound fakes
 * all append to one Log, so a test can assert the exact order of calls across them, such as
 * loading the character before setting its voice and showing it. The fixture gives the service its
 * settings, a components check and a save callback. Each test then sets a current file before
 * showing the character. The last tests call the plain behaviour functions that pick reactions,
 * farewells and poses from random draws.
 */
#include "core/speech/speech_service.h"

#include <gtest/gtest.h>

#include "core/speech/character_behaviour.h"
#include "core/store/settings.h"

namespace veltara {
namespace {

// One log of everything the character, the voice and the sound were asked.
struct Log {
    // Holds the calls from all fakes, in the order they happened.
    std::vector<std::string> lines;
};

class FakeVoice : public Voice {
public:
    explicit FakeVoice(Log& l) : log(l) {}
    Log& log;
    // Keeps the last spec set, which voice() returns, so the service can see that a spec is
    // already in place and skip setting it again.
    VoiceSpec current;
    void speak(const std::string& t) override { log.lines.push_back("speak " + t); }
    void stop() override {}
    void setVoice(const VoiceSpec& v) override {
        current = v;
        log.lines.push_back("voice " + v.mode + " " + std::to_string(v.pitch) + "/" +
                            std::to_string(v.speed) + "/" + std::to_string(v.language));
    }
    VoiceSpec voice() const override { return current; }
};

class FakeCharacter : public Character {
public:
    explicit FakeCharacter(Log& l) : log(l) {}
    Log& log;
    bool loads = true;
    void playAnimation(const std::string& n) override { log.lines.push_back("anim " + n); }
    void say(const std::string&) override {}
    void appear() override { log.lines.push_back("show"); }
    void disappear() override { log.lines.push_back("hide"); }
    // Logs the attempt whether or not it succeeds; loads decides the result.
    bool load() override { log.lines.push_back("load"); return loads; }
    void unload() override { log.lines.push_back("unload"); }
    void moveTo(int l, int t) override {
        log.lines.push_back("move " + std::to_string(l) + "," + std::to_string(t));
    }
    void stopAll() override { log.lines.push_back("stop"); }
};

class FakeSound : public SoundOutput {
public:
    explicit FakeSound(Log& l) : log(l) {}
    Log& log;
    void playSound(const std::string& n) override { log.lines.push_back("sound " + n); }
};

class FakeDialogs : public Dialogs {
public:
    std::vector<std::string> errors;
    void information(const std::string&) override {}
    void error(const std::string& t) override { errors.push_back(t); }
    bool confirm(const std::string&) override { return true; }
};

// Draws from a script; 0 once the script is used up.
class ScriptedRandom : public Random {
public:
    std::vector<int> values;
    size_t next = 0;
    // For example, values {0, 1} with n = 2 give 0, then 1, then 0 for every later draw.
    int below(int n) override { return next < values.size() ? values[next++] % n : 0; }
};

class SpeechServiceTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so log and the fakes exist before service takes
    // references to them.
    SpeechServiceTest()
        : voice(log), character(log), sound(log), service(voice, character, sound, dialogs, random) {
        tud.CharacterTop = 190;
        // Left 730 and top 190 appear as "move 730,190", because moveTo takes left first, then
        // top.
        tud.CharacterLeft = 730;
        service.setSettings(&tud);
        service.setComponentsPresent([](int) { return true; });
        // Counts every save the service asks for.
        service.setSaveSettings([this] { ++saves; });
    }
    bool logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
    Log log;
    FakeVoice voice;
    FakeCharacter character;
    FakeSound sound;
    FakeDialogs dialogs;
    ScriptedRandom random;
    TUD tud;
    int saves = 0;
    SpeechService service;
};

TEST_F(SpeechServiceTest, FrenchFileGetsItsDefaultVoiceWhichIsSaved) {
    service.setCurrentFile("FT");
    service.showCharacter();
    // Showing loads the character, sets the file's default voice, shows the character, moves it to
    // the saved position and greets. The chosen mode is also stored in the settings.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "load", "voice {0879A4E0-A92C-11D1-B17B-0020AFED142E} 159/156/1036",
                             "show", "move 730,190", "anim Greet"}));
    EXPECT_EQ(tud.SavedVoiceMode, "{0879A4E0-A92C-11D1-B17B-0020AFED142E}");
    EXPECT_EQ(service.state(), SpeechService::State::Shown);
    // Selecting again with the same voice asks nothing of the voice.
    log.lines.clear();
    // speakWord stops whatever is playing before it speaks.
    service.speakWord("bonjour");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"stop", "speak bonjour"}));
}

// A tree entry is spoken in the default voice of its own language (flag
// picture 3: Italian), and the file keeps its voice mode.
TEST_F(SpeechServiceTest, TreeEntryIsSpokenInItsLanguagesVoiceAndTheFileKeepsItsMode) {
    service.setCurrentFile("TT");
    service.showCharacter();
    const std::string fileMode = tud.SavedVoiceMode;
    ASSERT_FALSE(fileMode.empty());
    log.lines.clear();
    service.speakTreeEntry("amico （ 友達 ）", 3);
    // The flag number picks the language, so the Italian default voice is set first. Only the text
    // before "（ " is spoken, trailing space included.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"voice {7EF71700-A92D-11D1-B17B-0020AFED142E} 165/170/1040",
                                                   "stop", "speak amico "}));
    EXPECT_EQ(tud.SavedVoiceMode, fileMode);
    // The file's own words come in its own voice again.
    log.lines.clear();
    service.speakWord("friend");
    ASSERT_FALSE(log.lines.empty());
    // rfind at position 0 checks that the first line starts with the file's own mode, so the
    // file's voice is back.
    EXPECT_EQ(log.lines.front().rfind("voice " + fileMode, 0), 0u) << log.lines.front();
    // The root "■" has no "（ ": nothing audible.
    log.lines.clear();
    service.speakTreeEntry("■", 2);
    // Any speak line that appears has empty text.
    for (const std::string& l : log.lines) {
        if (l.rfind("speak", 0) == 0) {
            EXPECT_EQ(l, "speak ");
        }
    }
}

TEST_F(SpeechServiceTest, ShownCharacterIsMovedBackAndGreetsAgain) {
    service.setCurrentFile("TT");
    service.showCharacter();
    log.lines.clear();
    service.showCharacter();
    // A character that is already shown is not loaded, voiced or shown again.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"move 730,190", "anim Greet"}));
}

TEST_F(SpeechServiceTest, SpeechOffOrMissingComponentsSwitchOff) {
    service.setCurrentFile("TT");
    service.setComponentsPresent([](int) { return false; });
    service.showCharacter();
    // Missing components switch speech off in the settings without an error dialog. The service
    // stays unloaded, so later calls do nothing.
    EXPECT_EQ(tud.SpeechMode, 0);
    EXPECT_EQ(service.state(), SpeechService::State::NotLoaded);
    service.speak("hello");
    service.playAnimation("Greet");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(SpeechServiceTest, CharacterThatFailsToLoadShowsTheErrorAndSwitchesSpeechOff) {
    character.loads = false;
    service.setCurrentFile("TT");
    service.showCharacter();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], kCharacterErrorMessage);
    EXPECT_EQ(tud.SpeechMode, 0);
    // The switched-off speech mode is saved once.
    EXPECT_EQ(saves, 1);
}

TEST_F(SpeechServiceTest, VoiceOnlyModeSpeaksOffScreenAndNeverReacts) {
    tud.SpeechMode = 1;
    // kParkedTop as the saved top puts the character at y 2000, off screen, as the move line
    // shows.
    tud.CharacterTop = kParkedTop;
    service.setCurrentFile("TT");
    service.showCharacter();
    EXPECT_TRUE(logged("move 730,2000"));
    log.lines.clear();
    // Fifty draws of 1 are more than any reaction uses, so every chance would fire if reactions
    // ran.
    random.values = std::vector<int>(50, 1);  // every chance fires
    service.reactToAnswer(true);
    service.reactToAnswer(false);
    service.questionShown();
    EXPECT_TRUE(log.lines.empty());
    service.speak("apple");
    EXPECT_TRUE(logged("speak apple"));
}

TEST_F(SpeechServiceTest, ReducedActivityAndZurireKeepTheParakeetStill) {
    service.setCurrentFile("TT");
    service.showCharacter();
    log.lines.clear();
    // With IdleBan set, even a wrong-answer reaction whose chance fires logs nothing.
    tud.IdleBan = 1;
    random.values = std::vector<int>(50, 1);
    service.reactToAnswer(false);
    EXPECT_TRUE(log.lines.empty());
    tud.IdleBan = 0;
    // While Zurire is showing, an explicit playAnimation is dropped as well.
    service.setZurireShowing(true);
    service.playAnimation("Pleased");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SpeechServiceTest, AnimationsReplaceUnlessQueued) {
    service.setCurrentFile("TT");
    service.showCharacter();
    log.lines.clear();
    service.playAnimation("Think");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"stop", "anim Think"}));
    log.lines.clear();
    // With queueing on, the running animation is not stopped first.
    service.setQueueAnimations(true);
    service.playAnimation("Think");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"anim Think"}));
}

TEST_F(SpeechServiceTest, FocusLossParksAndActivationRestores) {
    service.setCurrentFile("TT");
    service.showCharacter();
    log.lines.clear();
    service.applicationDeactivated();
    service.applicationActivated();
    // Deactivation stops the character and moves it to y 2000; activation moves it back to the
    // saved 730,190.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"stop", "move 730,2000", "move 730,190"}));
}

TEST_F(SpeechServiceTest, FarewellOfTheItalianFile) {
    service.setCurrentFile("IT");
    service.showCharacter();
    log.lines.clear();
    random.values = {0, 1};  // "Arrivederci!", then "Wave"
    const FarewellPlan plan = service.beginFarewell(10);
    EXPECT_EQ(plan.phrase, "Arrivederci!");
    // The plan hands the phrase and two waits, here 1800 and 0 ms, to the caller. beginFarewell
    // has already played the sound and spoken the phrase.
    EXPECT_EQ(plan.firstWaitMs, 1800);
    EXPECT_EQ(plan.secondWaitMs, 0);
    EXPECT_TRUE(logged("sound OPEN_QUIT"));
    EXPECT_TRUE(logged("speak Arrivederci!"));
    log.lines.clear();
    service.farewellGesture();
    // The gesture was drawn in beginFarewell; farewellGesture stops the character and then plays
    // it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"stop", "anim Wave"}));
    service.unloadCharacter();
    EXPECT_EQ(service.state(), SpeechService::State::NotLoaded);
}

TEST_F(SpeechServiceTest, FarewellWithVoiceOnlySpeaksNothing) {
    tud.SpeechMode = 1;
    service.setCurrentFile("TT");
    service.showCharacter();
    log.lines.clear();
    random.values = std::vector<int>(50, 1);
    const FarewellPlan plan = service.beginFarewell(10);
    EXPECT_TRUE(plan.phrase.empty());
    // In voice-only mode the plan has no phrase and a second wait of 2222 ms, and the gesture does
    // not play.
    EXPECT_EQ(plan.secondWaitMs, 2222);
    service.farewellGesture();
    for (const auto& l : log.lines) EXPECT_EQ(l.rfind("speak", 0), std::string::npos) << l;
    EXPECT_FALSE(logged("anim Wave"));
}

TEST(CharacterBehaviour, ReactionsFollowTheirChances) {
    struct Case { bool right; int language; std::vector<int> draws; const char* animation; const char* phrase; };
    // Draws are checked in order and the first 1 picks the reaction. For a right answer, the first
    // to fourth draws give Pleased, Acknowledge, Surprised and GetAttentionContinued. A later
    // phrase chance takes one extra draw to choose the phrase. Language 1040 gets no phrase where
    // 1033 does, and when no draw fires there is neither an animation nor a phrase.
    const Case cases[] = {
        {true, 1033, {1}, "Pleased", ""},
        {true, 1033, {0, 1}, "Acknowledge", ""},
        {true, 1033, {0, 0, 1}, "Surprised", ""},
        {true, 1033, {0, 0, 0, 1}, "GetAttentionContinued", ""},
        {true, 1033, {0, 0, 0, 0, 1, 7}, "", "That's the ticket!"},
        {true, 1033, {0, 0, 0, 0, 0, 1, 14}, "", "Good for you!"},
        {true, 1040, {0, 0, 0, 0, 1, 1}, "", ""},
        {false, 1033, {1}, "Sad", ""},
        {false, 1033, {0, 1}, "Decline", ""},
        {false, 1033, {0, 0, 0, 0, 1}, "StopListening", ""},
        {false, 1033, {0, 0, 0, 0, 0, 1, 0}, "", "Come on!"},
        {false, 1033, {0, 0, 0, 0, 0, 0, 0}, "", ""},
    };
    for (const auto& c : cases) {
        ScriptedRandom r;
        r.values = c.draws;
        const auto got = AnswerReaction(c.right, c.language, r);
        EXPECT_EQ(got.animation, c.animation);
        EXPECT_EQ(got.phrase, c.phrase);
    }
}

TEST(CharacterBehaviour, FarewellPhrases) {
    struct Case { int file, language, hour; std::vector<int> draws; const char* phrase; };
    // The arguments are the file number, its language and the hour. The rows tie the morning and
    // night phrases to the hour, and file 9 in language 1036 gets no phrase even when its draw
    // fires.
    const Case cases[] = {
        {8, 1040, 10, {1}, "Ciao!"},
        {8, 1040, 10, {0}, "Arrivederci!"},
        {6, 1033, 9, {1}, "Have a good day!"},
        {6, 1033, 3, {0, 0, 0, 0, 0, 0, 0, 1}, "Good job today!"},  // no morning draw at 3
        {6, 1033, 22, {1}, "Good night!"},
        {6, 1033, 20, {0, 1}, "Ciao!"},  // 20 is not after 20
        {6, 1033, 15, {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {9, 1036, 9, {1}, ""},
    };
    for (const auto& c : cases) {
        ScriptedRandom r;
        r.values = c.draws;
        EXPECT_EQ(FarewellPhrase(c.file, c.language, c.hour, r), c.phrase) << c.file << " " << c.hour;
    }
}

TEST(CharacterBehaviour, HalfTimeAndQuestionPoses) {
    ScriptedRandom r;
    // The draws are used in order across all five calls, so each result depends on how many draws
    // the earlier calls took.
    r.values = {1, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(HalfTimePose(r), "Hearing_1");
    EXPECT_EQ(HalfTimePose(r), "Hearing_2");
    EXPECT_EQ(HalfTimePose(r), "Think");
    EXPECT_EQ(QuestionPose(r), "Alert");
    EXPECT_EQ(QuestionPose(r), "RestPose");
    // The list of animation names holds 17 entries.
    EXPECT_EQ(CharacterAnimationNames().size(), 17u);
}

}  // namespace
}  // namespace veltara
