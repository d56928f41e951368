/*
 * Checks DecideKey, the pure function that turns a key context and a StudyKey into a KeyAction,
 * against one table with a row for each rule. The helpers T, S and Alt build character keys,
 * special keys and Alt combinations for the rows. Each row names its rule and lists the expected
 * action kind, whether the key is taken, the option number, whether a click sounds, and any text
 * typed. The loop compares all five fields for every row and labels failures with the rule.
 */
#include "core/study/study_phase.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

using A = KeyActionKind;
using K = StudyKeyKind;
using P = StudyPhase;

// A character key carries its text and whether Shift was held.
StudyKey T(const char* text, bool shift = false) { return StudyKey::character(text, shift); }
// A special key carries its kind and whether Shift was held.
StudyKey S(K kind, bool shift = false) { return StudyKey::special(kind, shift); }
// Takes the key by value, so the key passed in is unchanged. Only the returned copy has alt set.
StudyKey Alt(StudyKey k) {
    k.alt = true;
    return k;
}

// The whole key table, one row per rule.
TEST(DecideKey, Table) {
    // option, click and text default to 0, false and "", so most rows need only the action and the
    // taken flag.
    struct Row {
        const char* rule;
        KeyContext c;
        StudyKey key;
        A action;
        bool taken;
        int option = 0;
        bool click = false;
        const char* text = "";
    };
    // Contexts: phase, modal, glimpse, typing, wordToMeaning, typedEmpty, hasWord.
    const KeyContext asking{P::Asking, false, false, false, false, true, true};
    // A typing question with a glimpse available, which is where Up and Hankaku/Zenkaku flash the
    // answer.
    const KeyContext typingQ{P::Asking, false, true, true, false, true, true};
    // typedEmpty is false here, which is what lets Backspace delete instead of passing.
    const KeyContext typedSome{P::Asking, false, false, false, false, false, true};
    const KeyContext judged{P::Judged, false, false, false, false, true, true};
    // No word is loaded yet (hasWord false) while waiting for the first key.
    const KeyContext start{P::WaitingForStart, false, false, false, false, true, false};
    // wordToMeaning is set, so keys typed during the question are swallowed.
    const KeyContext w2m{P::Asking, false, false, false, true, true, true};
    const KeyContext w2mJudged{P::Judged, false, false, false, true, true, true};
    // modal is set, so every key passes regardless of the other fields.
    const KeyContext modal{P::Asking, true, false, false, false, true, true};
    // Rows written as {P::Opening} and similar set only the phase, and the other context fields
    // take their defaults.
    const Row rows[] = {
        {"keys wait while a modal window is open", modal, S(K::Enter), A::Pass, false},
        {"keys wait while a file opens", {P::Opening}, T("a"), A::Pass, false},
        {"keys wait while quitting", {P::Quitting}, S(K::Enter), A::Pass, false},
        {"keys wait after the farewell", {P::Finished}, S(K::Enter), A::Pass, false},
        {"Up flashes the glimpse on a typing question", typingQ, S(K::Up), A::Glimpse, true},
        {"Hankaku/Zenkaku flashes the glimpse", typingQ, S(K::HankakuZenkaku), A::Glimpse, true},
        {"Down is option 2 without a glimpse", asking, S(K::Down), A::ChooseOption, true, 2, true},
        {"Alt combinations go to the menus", asking, Alt(T("a")), A::Pass, false},
        {"the Windows key is swallowed", asking, S(K::Meta), A::Swallow, true},
        {"Escape between questions asks to quit", judged, S(K::Escape), A::Escape, true},
        {"Escape before the first question asks to quit", start, S(K::Escape), A::Escape, true},
        {"Escape during a question does nothing", asking, S(K::Escape), A::Swallow, true},
        {"Enter answers", asking, S(K::Enter), A::Answer, true},
        {"Enter between questions asks at once", judged, S(K::Enter), A::NextQuestionNow, true},
        {"Tab turns the panel's tab", judged, S(K::Tab), A::NextTab, true},
        {"Tab before the first question starts", start, S(K::Tab), A::NextQuestion, true},
        {"Delete excludes the word", judged, S(K::Delete), A::ToggleExclusion, true},
        {"Delete during a question is swallowed", asking, S(K::Delete), A::Swallow, true},
        {"digit 1 answers silently", asking, T("1"), A::ChooseOption, true, 1, false},
        {"End is option 1 with a click", asking, S(K::End), A::ChooseOption, true, 1, true},
        {"Page Down is option 3 with a click", asking, S(K::PageDown), A::ChooseOption, true, 3, true},
        {"an option key between questions asks the next", judged, T("3"), A::NextQuestion, true},
        {"option keys do not answer a typing question", typingQ, T("2"), A::Swallow, true},
        {"Shift with a digit types the digit", asking, [] { StudyKey k = T("2", true); k.optionKey = 2; return k; }(),
         A::TypeText, true, 0, false, "2"},
        {"Shift with End is swallowed", asking, S(K::End, true), A::Swallow, true},
        {"Left and Right are swallowed", asking, S(K::Left), A::Swallow, true},
        {"word-to-meaning questions take no typing", w2m, T("a"), A::Swallow, true},
        {"word-to-meaning: any key asks the next", w2mJudged, T("a"), A::NextQuestion, true},
        {"Backspace removes the last letter", typedSome, S(K::Backspace), A::DeleteLast, false},
        {"Backspace with nothing typed passes", asking, S(K::Backspace), A::Pass, false},
        {"Space before the first question passes", start, S(K::Space), A::Pass, false},
        {"Space types a space", asking, S(K::Space), A::TypeText, true, 0, false, " "},
        {"Space between questions opens the etymology", judged, S(K::Space), A::OpenEtymology, true},
        {"Space in a file without a question does nothing", {P::Judged, false, false, false, false, true, false},
         S(K::Space), A::Swallow, true},
        {"a symbol types without submitting", asking, T("-"), A::TypeText, false, 0, false, "-"},
        {"a symbol between questions passes", judged, T("?"), A::Pass, false},
        {"Control between questions says the word again", judged, S(K::Control), A::SpeakWord, true},
        {"Control before the first question starts", start, S(K::Control), A::NextQuestion, true},
        {"a letter between questions asks the next", judged, T("a"), A::NextQuestion, true},
        {"a letter before the first question starts", start, T("a"), A::NextQuestion, true},
        {"a letter types and may submit", asking, T("a"), A::TypeAndSubmit, true, 0, false, "a"},
        {"Shift's digit symbols type like letters", asking, T("!", true), A::TypeAndSubmit, true, 0, false, "!"},
        {"other keys during a question are swallowed", asking, S(K::Other), A::Swallow, true},
    };
    // SCOPED_TRACE adds the rule text to any failure. Rows that leave option, click or text unset
    // still require the defaults in the result.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        const KeyAction a = DecideKey(r.c, r.key);
        EXPECT_EQ(a.kind, r.action);
        EXPECT_EQ(a.taken, r.taken);
        EXPECT_EQ(a.option, r.option);
        EXPECT_EQ(a.click, r.click);
        EXPECT_EQ(a.text, r.text);
    }
}

}  // namespace
}  // namespace veltara
