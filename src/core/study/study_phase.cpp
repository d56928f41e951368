#include "core/study/study_phase.h"

#include <string_view>

namespace veltara {
namespace {

// The symbols of the keys beside the letters (and the keypad minus): they
// type into an answer without submitting it and do nothing between questions.
// Every other printable character - letters, digits and what Shift makes of
// the digit keys ("!", "'", "(" ...) - types like a letter: it may submit the
// answer at once, and between questions it asks the next question.
bool IsSymbolKeyText(const std::string& text) {
    return text.size() == 1 && std::string_view("[\\]^{|}~_:;*+@`,-./<=>?").find(text[0]) != std::string_view::npos;
}

KeyAction Act(KeyActionKind kind, bool taken = true) { return KeyAction{kind, taken, 0, false, {}}; }
KeyAction Type(KeyActionKind kind, const std::string& text, bool taken = true) {
    return KeyAction{kind, taken, 0, false, text};
}

}  // namespace

KeyAction DecideKey(const KeyContext& c, const StudyKey& k) {
    using K = StudyKeyKind;
    using A = KeyActionKind;
    const bool asking = c.phase == StudyPhase::Asking;
    const bool busy = asking || c.phase == StudyPhase::WaitingForStart;
    if (c.modalOpen || c.phase == StudyPhase::Quitting || c.phase == StudyPhase::Opening ||
        c.phase == StudyPhase::Finished)
        return Act(A::Pass, false);
    if ((k.kind == K::HankakuZenkaku || k.kind == K::Up || k.kind == K::Down) && c.glimpseVisible) return Act(A::Glimpse);
    if (k.alt) return Act(A::Pass, false);
    if (k.kind == K::Meta) return Act(A::Swallow);
    if (k.kind == K::Escape && !asking) return Act(A::Escape);
    if (k.kind == K::Enter) return Act(asking ? A::Answer : A::NextQuestionNow);
    if (k.kind == K::Tab && !busy) return Act(A::NextTab);
    if (k.kind == K::Delete && !busy) return Act(A::ToggleExclusion);
    int option = k.kind == K::Text ? k.optionKey : 0;
    if (k.kind == K::End) option = 1;
    if (k.kind == K::Down) option = 2;
    if (k.kind == K::PageDown) option = 3;
    if (option >= 1 && option <= 3) {
        if (!asking) return Act(A::NextQuestion);
        if (c.typing) return Act(A::Swallow);
        if (k.shift) return k.kind == K::Text ? Type(A::TypeText, k.text) : Act(A::Swallow);
        // The digit keys answer silently; End, Down and Page Down click.
        return KeyAction{A::ChooseOption, true, option, k.kind != K::Text, {}};
    }
    if (k.kind == K::Left || k.kind == K::Right) return Act(A::Swallow);
    if (c.wordToMeaning) return Act(asking ? A::Swallow : A::NextQuestion);
    if (k.kind == K::Backspace) return Act(asking && !c.typedEmpty ? A::DeleteLast : A::Pass, false);
    if (k.kind == K::Space) {
        if (c.phase == StudyPhase::WaitingForStart) return Act(A::Pass, false);
        if (asking) return Type(A::TypeText, " ");
        return Act(c.hasWord ? A::OpenEtymology : A::Swallow);
    }
    if (k.kind == K::Text && IsSymbolKeyText(k.text)) {
        return asking ? Type(A::TypeText, k.text, false) : Act(A::Pass, false);
    }
    if (!asking) {
        if (k.kind == K::Control && !busy) return Act(c.hasWord ? A::SpeakWord : A::Swallow);
        return Act(A::NextQuestion);
    }
    if (k.kind == K::Text) return Type(A::TypeAndSubmit, k.text);
    return Act(A::Swallow);
}

}  // namespace veltara
