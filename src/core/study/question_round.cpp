/*
 * Runs one question from setup to result and the timers that follow it. The caller calls clear,
 * prepare and startWait, then gaugeStep once per gauge unit until the answer is given or the time
 * runs out, then endWait and judge; runTimers afterwards fires the character's reaction, the
 * ticker and the sound re-initialisation. The round's own fields (current word, option slots,
 * correct and chosen option, typed text, typing flag) are shared by every step. Answers are
 * recorded through FileRun, whose table, settings and active tab the round reads throughout.
 */
#include "core/study/question_round.h"

#include <algorithm>

#include "core/platform/clock.h"
#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/study/answer_matching.h"
#include "core/study/question_rules.h"

namespace veltara {

namespace {

const char* kGlimpseHint = "習熟レベルが偶数の語は、選択肢が非表示となります。　※設定で変更可能";
const char* kIntransitiveHint = "<v.i.>･･･自動詞";
// glimpseKey ignores key presses that come less than this many milliseconds after the last
// accepted one.
constexpr int kGlimpseRepeatMs = 200;

}  // namespace

// Only references are kept, so the context and the file run must outlive the round.
QuestionRound::QuestionRound(StudyContext& context, FileRun& run) : ctx_(context), run_(run) {}

// ============================================================================
// Steps of a question

void QuestionRound::clear() {
    ctx_.view.selectVoice();
    ctx_.view.setTicker("", -16);
    // Clearing this lets fireTicker write the ticker again after a wrong-word note held it.
    haseiNote_ = false;
    typed_.clear();
    ctx_.view.setExclusionMark("○");
    chosenOption_ = 0;
}

void QuestionRound::prepare(int w) {
    const WordTable& table = run_.table;
    const std::array<int, 2> d = ChooseDistractors(table, w, ctx_.random, run_.userFile());
    // The answer starts in slot 0 and is swapped into the slot of correctOption_ further down.
    options_ = {w, d[0], d[1]};
    currentWord_ = w;
    run_.engine.countAsked(w);
    run_.sync(w);
    run_.history.push_back(w);
    // A question asked again stays a typing question when the previous one was typed; otherwise
    // the kind is decided afresh.
    if (run_.qflags.again && previousTyping_) {
        typing_ = true;
    } else {
        typing_ = false;
        const WordState& s = run_.engine.word(w);
        // Typing is used only when the settings and the word's stage and level ask for it and
        // CanTypeAnswer confirms the answer can be typed; its last-letter hint feeds the mask in
        // reveal.
        if (WantsTyping(run_.tud.Glimpse, run_.tud.EJ, s.stage, s.level)) {
            const TypingCheck check = CanTypeAnswer(table, run_.answerKeys, w);
            lastLetterHint_ = check.lastLetterHint;
            typing_ = check.canType;
        }
    }
    previousTyping_ = typing_;
    // A typing question always keeps the answer at option 1 (judge clears labels 2 and 3). For a
    // choice, below(3) returning 2 gives option 3, and the swap moves the answer to slot 2 and the
    // distractor to slot 0.
    correctOption_ = typing_ ? 1 : ctx_.random.below(3) + 1;
    std::swap(options_[0], options_[static_cast<size_t>(correctOption_ - 1)]);
    QuestionView q;
    q.wordToMeaning = run_.tud.EJ == 1;
    q.text = q.wordToMeaning ? run_.displayWord(w) : table[w].MeaningText;
    q.typing = typing_;
    q.glimpseHint = typing_ ? kGlimpseHint : "";
    q.random = run_.qflags.random;
    q.optionPanelWidth = run_.optionWidth;
    ctx_.view.showQuestion(q);
    // Texts are taken after the swap, so they follow the option order; wrongWordNote and
    // TypedOptionSubmits compare typed text with them.
    for (size_t i = 0; i < 3; ++i) {
        optionTexts_[i] = run_.phrase() ? table[options_[i]].Word : run_.displayWord(options_[i]);
    }
}

void QuestionRound::startWait() {
    StudyView& view = ctx_.view;
    optionsShown_ = false;
    view.characterCue(CharacterCue::QuestionShown);
    if (run_.tud.PRO1 == 1) view.speakWord(currentWord_);
    // A default model leaves word and note empty; the curve uses stageAfter_, the stage stored at
    // the previous judge.
    LearningPanelModel blank;  // word and note emptied, only the curve background
    blank.curve = BuildForgettingCurve(run_.table[currentWord_], true, stageAfter_, run_.tud.SkinName);
    blank.drawCurve = true;
    view.showLearningPanel(blank);
    // The gauge starts full and gaugeStep counts it down.
    gaugeMax_ = GaugeMaximum(run_.tud.Speed, typing_);
    progress_ = gaugeMax_;
    view.setGauge(gaugeMax_, progress_);
    const SignalStart signal = SignalFor(run_.table[currentWord_].AskedCount, run_.qflags.again);
    ctx_.sound.playSound(signal.sound);
    view.setSignal(SignalView{signal.caption, "", signal.fontHeight});
    // Lets gaugeStep replace the caption with the question picture exactly once.
    signalCaptionShown_ = true;
    tickAccumulator_ = 0;
    gaugeRunning_ = true;
}

// The options appear: during the wait in the word => meaning direction as
// meanings, otherwise as words (a typing question shows its mask).
void QuestionRound::reveal(bool duringWait) {
    OptionsView o;
    const WordTable& table = run_.table;
    // A typing question shows one label holding the answer's mask instead of three options.
    if (typing_) {
        const bool phrase = run_.phrase();
        o.labels[0] = "    " + TypingMask(run_.answerText(currentWord_), phrase, !phrase && lastLetterHint_);
    } else if (run_.tud.EJ == 1 && duringWait) {
        for (size_t i = 0; i < 3; ++i) o.meanings[i] = "        " + table[options_[i]].MeaningText;
    } else {
        for (size_t i = 0; i < 3; ++i) o.labels[i] = "    " + run_.displayWord(options_[i]);
    }
    optionsShown_ = true;
    ctx_.view.showOptions(o);
}

bool QuestionRound::gaugeStep() {
    const TUD& tud = run_.tud;
    progress_ -= 1;
    // The options are revealed at most once, as soon as OptionsRevealDue says so.
    if (!optionsShown_ && OptionsRevealDue(tud.Wait, tud.Speed, gaugeMax_, progress_)) reveal(true);
    if (gaugeMax_ - progress_ > kSignalQuestionAfter && signalCaptionShown_) {
        signalCaptionShown_ = false;
        ctx_.view.setSignal(SignalView{"", "Signal_Q", -14});
    }
    // Clamped so the gauge never shows less than zero.
    ctx_.view.setGauge(gaugeMax_, std::max(progress_, 0));
    if (progress_ <= 0) return true;
    // Fires only on the exact unit gaugeMax_ / 2 (gauge 9: at progress 4), and not when PRO1 is 1.
    if (progress_ == gaugeMax_ / 2 && tud.PRO1 != 1) ctx_.view.characterCue(CharacterCue::HalfTime);
    return false;
}

void QuestionRound::judge() {
    // If the answer came before the options appeared, they are shown as words now.
    if (!optionsShown_) reveal(false);
    const WordTable& table = run_.table;
    const int w = currentWord_;
    // A choice counts only if made while gauge units remained and it is the correct option; typed
    // text that matches the word counts regardless of the gauge.
    const bool right = (progress_ > 0 && chosenOption_ == correctOption_) ||
                       AnswerMatches(table[w].Word, ToU8(typed_), run_.current.Code, run_.userFile());
    // Display after judging.
    ResultView r;
    r.typing = typing_;
    r.right = right;
    for (size_t i = 0; i < 3; ++i) {
        r.labels[i] = "    " + run_.displayWord(options_[i]);
        r.meanings[i] = "        " + table[options_[i]].MeaningText;
        if (!run_.phrase()) r.pronunciations[i] = " " + table[options_[i]].Pronunciation;
    }
    // A typing result keeps only label 1, where the answer sits.
    if (typing_) {
        r.labels[1].clear();
        r.labels[2].clear();
    } else {
        r.marks[static_cast<size_t>(correctOption_ - 1)] = OptionMark::Right;
        r.focusedOption = correctOption_;
        if (chosenOption_ >= 1 && chosenOption_ <= 3 && chosenOption_ != correctOption_) {
            r.marks[static_cast<size_t>(chosenOption_ - 1)] = OptionMark::Wrong;
        }
    }
    if (table[w].Word.find("_i") != std::string::npos) {
        r.hints[static_cast<size_t>(correctOption_ - 1)] = kIntransitiveHint;
    }
    // Read before applyVerdict changes the word's state; learningPanel passes it to the note.
    levelBefore_ = run_.engine.word(w).level;
    applyVerdict(right);
    ctx_.view.showResult(r);
    // Read after the answer is applied, so the next startWait's blank curve shows the new stage.
    stageAfter_ = run_.engine.word(w).stage;
    lastRight_ = right;
    // On the forgetting-curve tab the ticker waits 1111 ms; otherwise 1 ms makes it fire on the
    // next runTimers call.
    tickerMs_ = run_.activeTab == PanelTab::ForgettingCurve ? 1111 : 1;
    ddsdMs_ = 3000;
    if (run_.tud.Norm > 0 && run_.remaining == 0) ctx_.sound.playSound("NORM_FIN");
}

// The signal, the sound and the word's new state.
void QuestionRound::applyVerdict(bool right) {
    const int w = currentWord_;
    if (run_.tud.PRO2 == 1) ctx_.view.speakWord(w);
    if (right) {
        ctx_.view.setSignal(SignalView{"", "Signal_O", -14});
        const bool reachedStage2 = run_.recordAnswer(w, true);
        // recordAnswer returns true when the answer brought the word to stage 2.
        ctx_.sound.playSound(reachedStage2 ? "MASTER" : "CORRECT");
    } else {
        ctx_.sound.playSound("WRONG");
        ctx_.view.setSignal(SignalView{"", "Signal_X", -14});
        run_.recordAnswer(w, false);
        const std::string typedText = ToU8(typed_);
        // Only a wrong answer with typed text looks for another word of the file.
        if (!typedText.empty()) wrongWordNote(typedText);
    }
    reactionMs_ = run_.reactionDelayMs;
}

// A wrong answer typed as another word of the file: show what it means.
void QuestionRound::wrongWordNote(const std::string& typedText) {
    const WordTable& table = run_.table;
    const bool quoteBound = FileTraitsOf(run_.current.Code).quoteBound;
    // Quote-bound files with quotes available search the quote count, others the word total,
    // capped at the table capacity.
    const int n = std::min(quoteBound && run_.quotesAvailable ? run_.quoteList.QuoteCount : table.TangoTotal,
                           kWordTableCapacity);
    for (int c = 1; c <= n; ++c) {
        const TTango& t = table[c];
        if (t.Word.empty()) continue;
        const std::string shown = DisplayWord(t.Word, true, run_.userFile());
        if (shown != typedText) continue;
        // A word shown as one of this question's options gives no note.
        if (shown == optionTexts_[0] || shown == optionTexts_[1] || shown == optionTexts_[2]) continue;
        ctx_.view.setTicker("※ " + typedText + " ･･･ " + t.MeaningText, -12);
        // The note now holds the ticker until clear runs at the next question.
        haseiNote_ = true;
        return;
    }
}

// ============================================================================
// Typing and choosing

void QuestionRound::setTyped(std::u32string text, bool click) {
    typed_ = std::move(text);
    // The trailing underscore serves as the input cursor.
    ctx_.view.setInputText(ToU8(typed_) + "_");
    if (click) ctx_.view.typingClick();
}

bool QuestionRound::addText(const std::string& text, bool submit) {
    // Empty text changes nothing and never submits.
    if (text.empty()) return false;
    setTyped(typed_ + ToU32(text), true);
    if (!submit) return false;
    // Instant submission.
    const WordTable& table = run_.table;
    const std::string t = ToU8(typed_);
    const std::string& code = run_.current.Code;
    // Phrase files judge against all three option words; other files accept the answer or the text
    // of an option.
    if (run_.phrase()) {
        std::array<std::string, 3> words{table[options_[0]].Word, table[options_[1]].Word, table[options_[2]].Word};
        return PhraseAnswerMatches(table[currentWord_].Word, words, t, code, run_.userFile());
    }
    return AnswerMatches(table[currentWord_].Word, t, code, run_.userFile()) || TypedOptionSubmits(optionTexts_, t);
}

void QuestionRound::deleteLast() {
    std::u32string t = typed_;
    t.pop_back();
    setTyped(t, true);
}

void QuestionRound::chooseOption(int option, bool click) {
    chosenOption_ = option;
    // The input field shows the chosen option's number as typed text.
    setTyped(ToU32(std::to_string(option)), click);
}

void QuestionRound::glimpse() {
    if (currentWord_ == 0) return;
    const GlimpseTiming g = GlimpseFor(run_.tud.CaG);
    ctx_.view.flashGlimpse(run_.answerText(currentWord_), g.times, g.ms);
}

void QuestionRound::glimpseKey() {
    const int64_t now = ctx_.clock.elapsedMs();
    // The first press always passes because lastGlimpseMs_ starts at -1. Accepted at 1000 ms, a
    // press at 1150 is ignored and one at 1200 passes.
    if (lastGlimpseMs_ >= 0 && now - lastGlimpseMs_ < kGlimpseRepeatMs) return;
    lastGlimpseMs_ = now;
    glimpse();
}

// ============================================================================
// After the answer

void QuestionRound::runTimers(int ms) {
    // A timer at -1 is stopped. A running one loses the elapsed time and fires once on reaching
    // zero or below, then stops: tickerMs_ 1111 with 500 ms calls goes 611, 111, then fires.
    auto due = [&](int& remainingMs) {
        if (remainingMs < 0) return false;
        remainingMs -= ms;
        if (remainingMs > 0) return false;
        remainingMs = -1;
        return true;
    };
    if (due(reactionMs_)) {
        ctx_.view.characterCue(lastRight_ ? CharacterCue::ReactRight : CharacterCue::ReactWrong);
    }
    // With the note of a wrong typed word showing, the ticker does nothing
    // at all until the next question.
    if (due(tickerMs_)) fireTicker();
    if (due(ddsdMs_)) ctx_.view.reinitSound();
}

void QuestionRound::fireTicker() {
    if (haseiNote_) return;  // the note stays until the next question
    if (currentWord_ == 0) return;
    // Phrase files use the smaller font height -12.
    ctx_.view.setTicker(TickerText(run_.table, currentWord_), run_.phrase() ? -12 : -16);
    refreshTab();
    ctx_.view.setPanelEnabled(true);
    ctx_.view.setCoverVisible(false);
}

void QuestionRound::changeTab(PanelTab tab) {
    run_.activeTab = tab;
    ctx_.view.setActiveTab(tab);
    ctx_.sound.playSound("BUTTON");
    refreshTab();
}

void QuestionRound::showRelatedWords() {
    ctx_.sound.playSound("BUTTON");
    run_.activeTab = PanelTab::RelatedWords;
    ctx_.view.setActiveTab(PanelTab::RelatedWords);
    refreshTab();
}

void QuestionRound::refreshTab() {
    // Nothing is drawn while the run is busy or before the first question.
    if (run_.busy() || currentWord_ == 0) return;
    if (run_.activeTab == PanelTab::ForgettingCurve) {
        ctx_.view.showLearningPanel(learningPanel());
    } else {
        ctx_.view.refreshActiveTab(run_.activeTab);
    }
}

void QuestionRound::toggleExclusion() {
    if (currentWord_ == 0) return;
    const bool excluded = run_.toggleExclusion(currentWord_);
    ctx_.view.setExclusionMark(excluded ? "×" : "○");
    ctx_.sound.playSound("BUTTON");
    // The exclusion change shows at once in the panel unless the run is busy.
    if (!run_.busy()) ctx_.view.showLearningPanel(learningPanel());
}

LearningPanelModel QuestionRound::learningPanel() const {
    // Before the first question the panel is an empty model.
    if (currentWord_ == 0) return {};
    const QuestionFlags& q = run_.qflags;
    PanelAnswer a;
    a.levelBefore = levelBefore_;
    a.right = lastRight_;
    a.newWord = q.newWord;
    a.previousAgain = q.previousAgain;
    a.random = q.random;
    a.level6Note = q.level6Note;
    a.levelUpOnFirst = run_.tud.LevelUpOnFirst;
    LearningPanelModel m =
        BuildLearningPanel(run_.table[currentWord_], a, run_.userFile(), run_.phrase(), run_.tud.SkinName);
    // The curve is drawn only while its tab is active.
    if (run_.activeTab != PanelTab::ForgettingCurve) m.drawCurve = false;
    return m;
}

bool QuestionRound::glimpseVisible() const {
    // The glimpse button belongs only to a typing question that is being asked or has been judged.
    const bool onQuestion = ctx_.phase == StudyPhase::Asking || ctx_.phase == StudyPhase::Judged;
    return onQuestion && typing_ && currentWord_ != 0;
}

}  // namespace veltara
