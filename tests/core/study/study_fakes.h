/*
 * Builds on-disk fixtures and recording fakes for the study-session tests. MakeStudyFolders writes
 * an encoded word file into the program folder and a server catalogue into the data folder.
 * FakeStudyEnvironment then puts the fakes into a StudyEnvironment by address, so they must
 * outlive any session built on it. Each fake keeps its calls in public vectors and counters that
 * tests read afterwards. FakeDialogs answers every confirm with confirmAnswer, and RecordingView
 * answers openNoWords with noWordsAnswer. RecordingView derives from NullStudyView, so it
 * overrides only the calls tests inspect.
 */
#pragma once
// Recording fakes and a small learning-file folder for the study tests.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "../core_test_util.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/text_codec.h"
#include "core/study/study_session.h"
#include "core/study/study_view.h"

namespace veltara::testing {

// The server catalogue offering one maker file (TT in slot 6) of `words` words.
inline std::string SiteCatalogueText(int words) {
    // The catalogue opens with two header lines, followed by one block per maker slot from 1 to
    // kMakerSlots.
    std::vector<std::string> lines{"Veltara", "900"};
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const std::string code = SlotToCode(slot);
        // Only the slot whose code is "TT" is offered. Every other slot gets version "0" and word
        // totals of "0".
        const bool offered = code == "TT";
        // Each block is a separator line, then alternating key and value lines. For the offered
        // slot, both word totals equal `words`.
        std::vector<std::string> block{"--------", "Code", code, "Version", offered ? "205" : "0", "Title",
                                       code + " の単語", "k1", "v1", "k2", "v2", "TangoTotal",
                                       offered ? std::to_string(words) : "0", "DBTangoTotal",
                                       offered ? std::to_string(words) : "0"};
        lines.insert(lines.end(), block.begin(), block.end());
    }
    // A final section follows the slot blocks. It gives a version value for each of two named
    // files.
    for (const char* l : {"--------", "ENG_Quote_enc", "205", "Etymology_enc", "300"}) lines.push_back(l);
    return CrLf(lines);
}

// Five-letter headwords that never contain one another: "kabaa", "kabab", ...
inline std::string TestWord(int i) {
    // Three base-26 digits of i, least significant first, are appended to "ka". For example, i=1
    // gives "kabaa", i=2 gives "kacaa", and i=27 gives "kabba". Words repeat once i reaches 26^3.
    std::string w = "ka";
    int n = i;
    for (int k = 0; k < 3; ++k) {
        w += static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return w;
}
// The meaning is built from the same index as the word, so a test can rebuild both from a word's
// number.
inline std::string TestMeaning(int i) { return "意味" + std::to_string(i); }

// A program folder with resource/TT_enc.dat of `words` words and a data
// folder holding only the server catalogue (a first run).
inline void MakeStudyFolders(const fs::path& program, const fs::path& data, int words,
                             const std::function<std::string(int)>& word = TestWord) {
    // The header carries 205, the same version the catalogue offers for the file.
    std::vector<std::string> lines{"V205"};
    for (int i = 1; i <= words; ++i) {
        // Each word line holds five tab-separated fields: the 1-based index, the word, "pron" plus
        // the index, an empty field, and the meaning.
        lines.push_back(std::to_string(i) + "\t" + word(i) + "\tpron" + std::to_string(i) + "\t\t" + TestMeaning(i));
    }
    lines.push_back("");
    std::string plain;
    // Lines are joined with CRLF between them, with none after the last element.
    for (size_t i = 0; i < lines.size(); ++i) plain += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    // EncodeText's result is dereferenced without a check, so these fixtures need encoding to
    // succeed.
    WriteBytes(program / "resource" / "TT_enc.dat", *EncodeText(plain));
    // Only the catalogue goes into the data folder, with no record or settings file, so the
    // session sees a first run.
    WriteBytes(data / kSiteCatalogueFile, SiteCatalogueText(words));
}

// The time never moves on its own. Tests assign now_ or ms_ directly to move it.
class FakeClock final : public Clock {
public:
    DateTime now() const override { return now_; }
    int64_t elapsedMs() const override { return ms_; }
    // Tests that write due dates into record files depend on this default day.
    DateTime now_{Date{2024, 5, 7}, 10, 0, 0};
    int64_t ms_ = 1000;
};

// Every message is kept in call order. confirm answers with confirmAnswer, which defaults to true,
// so prompts go ahead unless a test sets it to false.
class FakeDialogs final : public Dialogs {
public:
    void information(const std::string& text) override { infos.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    bool confirm(const std::string& text) override {
        confirms.push_back(text);
        return confirmAnswer;
    }
    std::vector<std::string> infos, errors, confirms;
    bool confirmAnswer = true;
};

// Sound names are kept in the order played. Tests often check only the last one.
class RecordingSound final : public SoundOutput {
public:
    void playSound(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

// A view that shows nothing: the base of the recording fakes, which override
// what a test looks at. Only tests use it; the study window implements every
// method itself.
class NullStudyView : public StudyView {
public:
    void setBanner(const std::string&) override {}
    void setStatusLine(const std::string&) override {}
    void setInputText(const std::string&) override {}
    void setNormText(const std::string&, bool) override {}
    void setStatusMarkVisible(bool) override {}
    void setTitleScreenVisible(bool) override {}
    void setWaitLabelVisible(bool) override {}
    void setMenusVisible(bool) override {}
    void setCoverVisible(bool) override {}
    void setPanelEnabled(bool) override {}
    void setActiveTab(PanelTab) override {}
    void setTopRightDisplay(int) override {}
    void applySkin(const std::string&) override {}
    void setFileMenus(bool, bool, bool) override {}
    void setSignal(const SignalView&) override {}
    void setExclusionMark(const std::string&) override {}
    void clearQuestion() override {}
    void showQuestion(const QuestionView&) override {}
    void showOptions(const OptionsView&) override {}
    void setGauge(int, int) override {}
    void flashGlimpse(const std::string&, int, int) override {}
    void showResult(const ResultView&) override {}
    void setTicker(const std::string&, int) override {}
    void showLearningPanel(const LearningPanelModel&) override {}
    void refreshActiveTab(PanelTab) override {}
    void typingClick() override {}
    void reinitSound() override {}
    void speakWord(int) override {}
    void speak(const std::string&) override {}
    void selectVoice() override {}
    void characterCue(CharacterCue) override {}
    void openNotice(const VerdictLists&) override {}
    // The default answer is End, the same as RecordingView's noWordsAnswer default.
    NoWordsChoice openNoWords(NoWordsModel&) override { return NoWordsChoice::End; }
    void openStatus() override {}
    void openQuickResponse(const std::vector<int>&) override {}
    // Reports that the file manager changed nothing.
    bool openFileManager() override { return false; }
    void openEtymology(int) override {}
    void programEnded() override {}
};

// Setters keep only their latest value. Repeated events (results, glimpses, cues, notices,
// no-words models) pile up in vectors. Counters track questions, clicks and window openings.
class RecordingView final : public NullStudyView {
public:
    void setStatusLine(const std::string& text) override { statusLine = text; }
    void setInputText(const std::string& text) override { input = text; }
    void setNormText(const std::string& text, bool) override { norm = text; }
    void setSignal(const SignalView& s) override { signal = s; }
    // Options for a question arrive later through showOptions, so they are cleared here. Otherwise
    // the previous question's labels would stay visible until the new ones come.
    void showQuestion(const QuestionView& q) override {
        question = q;
        options = OptionsView{};
        ++questions;
    }
    void showOptions(const OptionsView& o) override { options = o; }
    // Tests read gaugeMax to check the answer time, for example 600 steps at a speed of 700.
    void setGauge(int maximum, int position) override {
        gaugeMax = maximum;
        gauge = position;
    }
    // result holds the latest verdict; results keeps every verdict in order.
    void showResult(const ResultView& r) override {
        result = r;
        results.push_back(r);
    }
    void setTicker(const std::string& text, int) override { ticker = text; }
    void typingClick() override { ++clicks; }
    // Each flash is recorded as "text/times/ms". For example, ("kadaa", 6, 2) is stored as
    // "kadaa/6/2".
    void flashGlimpse(const std::string& text, int times, int ms) override {
        glimpses.push_back(text + "/" + std::to_string(times) + "/" + std::to_string(ms));
    }
    void showLearningPanel(const LearningPanelModel& m) override { panel = m; }
    void characterCue(CharacterCue c) override { cues.push_back(c); }
    void openNotice(const VerdictLists& l) override {
        notices.push_back(l);
    }
    // The model passed in is copied before the preset answer is returned, so tests can read what
    // the window would have shown.
    NoWordsChoice openNoWords(NoWordsModel& m) override {
        noWords.push_back(m);
        return noWordsAnswer;
    }
    // duringStatus runs while the status window counts as open. This lets a test send keys and
    // ticks in that state. It is skipped when unset.
    void openStatus() override {
        ++statusOpened;
        if (duringStatus) duringStatus();
    }
    void openQuickResponse(const std::vector<int>& h) override { quickResponse = h; }
    // Counts openings and always reports no change.
    bool openFileManager() override {
        ++fileManagerOpened;
        return false;
    }
    void programEnded() override { ended = true; }
    // Stored in the same order as the parameters, matching the comment on fileMenus.
    void setFileMenus(bool jukugo, bool tokushu, bool words) override {
        fileMenus = {jukugo, tokushu, words};
    }

    std::array<bool, 3> fileMenus{};  // smJukugoRule, smTokushuRule, smWords
    std::string statusLine, input, norm, ticker;
    SignalView signal;
    QuestionView question;
    OptionsView options;
    ResultView result;
    std::vector<ResultView> results;
    std::vector<std::string> glimpses;
    LearningPanelModel panel;
    std::vector<CharacterCue> cues;
    std::vector<VerdictLists> notices;
    std::vector<NoWordsModel> noWords;
    NoWordsChoice noWordsAnswer = NoWordsChoice::End;
    std::vector<int> quickResponse;
    // All counters start at zero for each new RecordingView, and tests reset the view by assigning
    // a fresh one.
    int questions = 0, gaugeMax = 0, gauge = 0, statusOpened = 0, fileManagerOpened = 0, clicks = 0;
    bool ended = false;
    // Empty by default; openStatus only calls it when it has been set.
    std::function<void()> duringStatus;
};

// A session's environment over the given fakes, on the folders of MakeStudyFolders.
inline StudyEnvironment FakeStudyEnvironment(const fs::path& program, const fs::path& data, Clock& clock,
                                             Random& random, Dialogs& dialogs, SoundOutput& sound, StudyView& view) {
    // Only addresses are stored, so the clock, random source, dialogs, sound and view must outlive
    // the returned environment and every session built from it.
    StudyEnvironment env;
    env.programDir = program.string();
    env.dataDir = data.string();
    env.clock = &clock;
    env.random = &random;
    env.dialogs = &dialogs;
    env.sound = &sound;
    env.view = &view;
    return env;
}

}  // namespace veltara::testing
