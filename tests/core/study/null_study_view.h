/*
 * Gives a StudyView whose overrides do nothing, so a session can run with no window. Recording
 * fakes derive from it and override only the calls a test inspects. The two calls that must return
 * something give fixed results: openNoWords chooses End and openFileManager reports false.
 */
#pragma once
// A study view that shows nothing, for test fakes and benchmarks (no test
// framework needed). The study window implements every method itself.
#include <string>
#include <vector>

#include "core/study/study_view.h"

namespace veltara::testing {

// The base of the recording fakes, which override what a test looks at.
class NullStudyView : public StudyView {
public:
    // Each setter ignores its argument, so nothing a test passes to this view can be read back
    // from it.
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
    // Always chooses End and leaves the model untouched, so a fake that needs another choice when
    // the words run out must override this.
    NoWordsChoice openNoWords(NoWordsModel&) override { return NoWordsChoice::End; }
    void openStatus() override {}
    void openQuickResponse(const std::vector<int>&) override {}
    // Always reports false, the same answer the scripted-day trace view gives.
    bool openFileManager() override { return false; }
    void openEtymology(int) override {}
    void programEnded() override {}
};

}  // namespace veltara::testing
