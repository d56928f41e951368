// One question through the whole study loop, as the window drives it: the
// next-question key (choice, distractors, the question view), one gauge step
// (the options appear) and the answer key (judging, the result view, the
// answer applied to the engine and the word table). A 3000-word learning file
// without a norm, so the file never ends; the view paints nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/text_codec.h"
#include "core/study/study_session.h"

namespace {

using namespace veltara;
namespace fs = std::filesystem;

// Both the number of generated words and the catalogue's word totals for the offered code.
constexpr int kWords = 3000;

// now() always returns the same instant, so date-based scheduling is identical on every run. The
// benchmark never changes ms, so elapsedMs() stays at 1000.
class FixedClock final : public Clock {
public:
    DateTime now() const override { return DateTime{Date{2024, 5, 7}, 10, 0, 0}; }
    int64_t elapsedMs() const override { return ms; }
    int64_t ms = 1000;
};

// confirm() always answers yes, so any question the session asks proceeds without waiting.
class SilentDialogs final : public Dialogs {
public:
    void information(const std::string&) override {}
    void error(const std::string&) override {}
    bool confirm(const std::string&) override { return true; }
};

class SilentSound final : public SoundOutput {
public:
    void playSound(const std::string&) override {}
};

// Every view call is a no-op, so the timing covers only the session's own work. openNoWords()
// always chooses random questions.
class BlankView final : public StudyView {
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
    NoWordsChoice openNoWords(NoWordsModel&) override { return NoWordsChoice::RandomQuestions; }
    void openStatus() override {}
    void openQuickResponse(const std::vector<int>&) override {}
    bool openFileManager() override { return false; }
    void openEtymology(int) override {}
    void programEnded() override {}
};

// Parent folders are created first. Binary mode keeps the "\r\n" line ends byte for byte.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A program folder with TT_enc.dat and a data folder holding the server
// catalogue that offers it.
void MakeFolders(const fs::path& program, const fs::path& data) {
    // A header line, then one CRLF-separated, tab-separated line per word: number, headword,
    // pronunciation, an empty field and a meaning. For example, i = 2 gives
    // "2\tword2x\tpron\t\t意味2".
    std::string plain = "V205";
    for (int i = 1; i <= kWords; ++i) {
        plain += "\r\n" + std::to_string(i) + "\tword" + std::to_string(i) + "x\tpron\t\t意味" + std::to_string(i);
    }
    WriteFile(program / "resource" / "TT_enc.dat", *EncodeText(plain));
    std::string site = "Veltara\r\n900\r\n";
    // One block per maker slot. Only the slot whose code is "TT" gets a real version and word
    // totals; every other slot lists "0".
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const std::string code = SlotToCode(slot);
        const bool offered = code == "TT";
        const std::string total = offered ? std::to_string(kWords) : "0";
        // Each block is a separator line followed by name/value line pairs, written in this order.
        for (const std::string& l : {std::string("--------"), std::string("Code"), code, std::string("Version"),
                                     std::string(offered ? "205" : "0"), std::string("Title"), code,
                                     std::string("k1"), std::string("v1"), std::string("k2"), std::string("v2"),
                                     std::string("TangoTotal"), total, std::string("DBTangoTotal"), total}) {
            site += l + "\r\n";
        }
    }
    // A final separator, then two more name/version pairs after the slot blocks.
    site += "--------\r\nENG_Quote_enc\r\n205\r\nEtymology_enc\r\n300\r\n";
    WriteFile(data / kSiteCatalogueFile, site);
}

void BM_StudySessionQuestion(benchmark::State& state) {
    // The process id keeps parallel runs apart. Removing the folder first keeps leftovers from an
    // earlier run out of the catalogue.
    const fs::path root = fs::temp_directory_path() / ("veltara_bench_session_" + std::to_string(::getpid()));
    fs::remove_all(root);
    MakeFolders(root / "prog", root / "data");
    FixedClock clock;
    SeededRandom random(5);
    SilentDialogs dialogs;
    SilentSound sound;
    BlankView view;
    StudyEnvironment env;
    env.programDir = (root / "prog").string();
    env.dataDir = (root / "data").string();
    env.clock = &clock;
    env.random = &random;
    env.dialogs = &dialogs;
    env.sound = &sound;
    env.view = &view;
    // The session keeps the pointers in env, which refer to locals of this function. It is
    // therefore reset before they go and before the folders are removed.
    auto session = std::make_unique<StudySession>(env);
    session->start();
    session->changeNorm(0);  // no norm: the file never ends
    int n = 0;
    for (auto _ : state) {
        // Enter asks the next question, and one tick of exactly kGaugeStepMs brings up the
        // options. The digit key then answers, cycling through 1, 2 and 3.
        session->key(StudyKey::special(StudyKeyKind::Enter));
        session->tick(StudySession::kGaugeStepMs);
        // The first option: right about a third of the time.
        session->key(StudyKey::character(std::to_string(1 + n++ % 3)));
    }
    // Counts the questions the session recorded, to show the loop really asked one each iteration.
    state.counters["asked"] = static_cast<double>(session->questionHistory().size());
    session.reset();
    fs::remove_all(root);
}
BENCHMARK(BM_StudySessionQuestion);

}  // namespace

BENCHMARK_MAIN();
