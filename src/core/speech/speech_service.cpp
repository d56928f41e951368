/*
 * Coordinates the character, the voice and the sound effects according to the settings record
 * tud_. SpeechMode 0 turns speech off and hides the character, and character animations play only
 * in mode 2. The character moves through the states NotLoaded, Hidden and Shown, changed by
 * showCharacter, hideCharacter and unloadCharacter. Most calls do nothing without tud_ or while
 * NotLoaded. Voices come from selector_ for a file number. setCurrentFile sets code_ and
 * fileNumber_, which speaking and voice selection use afterwards.
 */
#include "core/speech/speech_service.h"

#include "core/speech/character_behaviour.h"
#include "core/speech/espeak_synth.h"
#include "core/speech/speech_form.h"
#include "core/speech/voice_table.h"
#include "core/store/file_codes.h"
#include "core/store/file_traits.h"
#include "core/store/settings.h"

namespace veltara {

const char* const kCharacterErrorMessage =
    "MS-Agent の実行時にエラーが発生しました。\r\n"
    "各国語対応のTTSエンジンがインストールされていない可能性があります。";

// Needs both the synthesizer and a voice for the language of that file.
bool SpeechComponentsPresent(int fileNumber) {
    return EspeakSynth::available() &&
           EspeakSynth::hasVoice(EspeakLanguageOf(LanguageOfFile(fileNumber)));
}

SpeechService::SpeechService(Voice& voice, Character& character, SoundOutput& sound,
                             Dialogs& dialogs, Random& random)
    : voice_(voice), character_(character), sound_(sound), dialogs_(dialogs), random_(random),
      componentsPresent_(SpeechComponentsPresent) {}

// Without settings the mode counts as 0.
int SpeechService::speechMode() const { return tud_ ? tud_->SpeechMode : 0; }

bool SpeechService::reducedActivity() const {
    // Voice only keeps the parakeet quiet whatever the check box says.
    return !tud_ || tud_->IdleBan != 0 || tud_->SpeechMode == 1;
}

void SpeechService::setCurrentFile(const std::string& code) {
    code_ = code;
    fileNumber_ = LearningFileNumber(code);
    if (tud_) selector_.startFile(tud_->SavedVoiceMode);
}

void SpeechService::stopAll() {
    character_.stopAll();
    voice_.stop();
}

void SpeechService::showCharacter() {
    if (!tud_) return;
    // Missing components force the mode to 0, so later calls skip speech.
    if (tud_->SpeechMode == 0 || !componentsPresent_(fileNumber_)) {
        tud_->SpeechMode = 0;
        hideCharacter();
        return;
    }
    if (state_ == State::Shown) {
        character_.moveTo(tud_->CharacterLeft, tud_->CharacterTop);
        character_.playAnimation("Greet");
        selectVoice(fileNumber_);
        return;
    }
    bool ok = true;
    // A Hidden character skips loading and is shown at once. The voice is selected right after a
    // successful load.
    if (state_ == State::NotLoaded) {
        ok = character_.load();
        if (ok) {
            state_ = State::Hidden;
            selectVoice(fileNumber_);
        }
    }
    if (ok) {
        state_ = State::Shown;
        character_.appear();
        character_.moveTo(tud_->CharacterLeft, tud_->CharacterTop);
        character_.playAnimation("Greet");
        return;
    }
    // Reached only when loading failed. Speech is turned off and saved through saveSettings_ when
    // it is set.
    dialogs_.error(kCharacterErrorMessage);
    tud_->SpeechMode = 0;
    if (saveSettings_) saveSettings_();
    if (state_ == State::Shown) hideCharacter();
}

void SpeechService::hideCharacter() {
    if (state_ == State::NotLoaded) return;
    stopAll();
    character_.disappear();
    state_ = State::Hidden;
}

void SpeechService::unloadCharacter() {
    if (state_ == State::NotLoaded) return;
    stopAll();
    character_.unload();
    state_ = State::NotLoaded;
}

void SpeechService::playAnimation(const std::string& name) {
    // Animations play only in mode 2 and never while zurireShowing_ is set. Unless queueing is on,
    // current motion and speech stop first, so the new animation starts at once.
    if (state_ == State::NotLoaded || speechMode() != 2 || zurireShowing_) return;
    if (!queueAnimations_) stopAll();
    character_.playAnimation(name);
}

void SpeechService::selectVoice(int fileNumber) {
    if (speechMode() == 0 || state_ == State::NotLoaded) return;
    selector_.select(fileNumber, preferencesMode_);
    const VoiceSpec current = voice_.voice();
    const VoiceSpec wanted = selector_.voiceSpec();
    // setVoice is called only when the language or the mode differs from the current voice.
    bool change = current.language != wanted.language;
    if (current.mode != selector_.chosenMode) {
        // The settings file keeps the mode in force from now on.
        if (tud_) tud_->SavedVoiceMode = selector_.chosenMode;
        change = true;
    }
    if (change) voice_.setVoice(wanted);
}

void SpeechService::speak(const std::string& text) {
    // A voice whose pitch is 0 is replaced by the selector's spec before speaking. The character
    // shows the same text the voice speaks.
    const std::string spoken = SpeechForm(text, code_);
    if (state_ == State::NotLoaded || speechMode() == 0) return;
    stopAll();
    if (voice_.voice().pitch == 0) voice_.setVoice(selector_.voiceSpec());
    character_.say(spoken);
    voice_.speak(spoken);
}

void SpeechService::speakWord(const std::string& text) {
    selectVoice(fileNumber_);
    speak(text);
}

void SpeechService::speakTreeEntry(const std::string& entryText, int flagImage) {
    if (!tud_ || entryText.empty()) return;
    // Only the text before "（ " is spoken. Without that marker the text is empty. The saved voice
    // mode is put back afterwards, so speaking a tree entry leaves the file's mode unchanged.
    const size_t cut = entryText.find("（ ");
    const std::string text = cut == std::string::npos ? std::string() : entryText.substr(0, cut);
    const std::string kept = tud_->SavedVoiceMode;
    selector_.chosenMode = "void";
    selectVoice(FileOfFlagImage(flagImage));
    speak(text);
    selector_.chosenMode = kept;
    tud_->SavedVoiceMode = kept;
}

void SpeechService::questionShown() { playAnimation(QuestionPose(random_)); }

void SpeechService::halfTime(bool speakAfterQuestion) {
    if (!speakAfterQuestion) playAnimation(HalfTimePose(random_));
}

// The animation and the phrase are each optional; both are skipped in reduced activity.
void SpeechService::reactToAnswer(bool right) {
    if (reducedActivity()) return;
    const CharacterReaction r = AnswerReaction(right, selector_.language, random_);
    if (!r.animation.empty()) playAnimation(r.animation);
    if (!r.phrase.empty()) speak(r.phrase);
}

void SpeechService::park() {
    if (state_ == State::NotLoaded || !tud_) return;
    character_.moveTo(tud_->CharacterLeft, kParkedTop);
}

void SpeechService::restore() {
    if (state_ == State::NotLoaded || !tud_) return;
    character_.moveTo(tud_->CharacterLeft, tud_->CharacterTop);
}

// In mode 2, losing focus stops everything and moves the character to kParkedTop. Activation moves
// it back to its saved position.
void SpeechService::applicationDeactivated() {
    if (state_ == State::NotLoaded || speechMode() != 2) return;
    stopAll();
    park();
}

void SpeechService::applicationActivated() {
    if (state_ == State::NotLoaded || speechMode() != 2) return;
    restore();
}

// A character that is not shown gets a default plan and no sound. Otherwise the plan waits 1800
// ms, then 2222 ms, or 0 ms for files with quietFarewell.
FarewellPlan SpeechService::beginFarewell(int hour) {
    FarewellPlan plan;
    if (state_ != State::Shown) return plan;
    sound_.playSound("OPEN_QUIT");
    stopAll();
    selectVoice(fileNumber_);
    if (speechMode() == 2) {
        plan.phrase = FarewellPhrase(fileNumber_, selector_.language, hour, random_);
        // Nothing fired: the voice would only be handed an empty text.
        if (!plan.phrase.empty()) speak(plan.phrase);
    }
    plan.firstWaitMs = 1800;
    plan.secondWaitMs = FileTraitsOfSlot(fileNumber_).quietFarewell ? 0 : 2222;
    return plan;
}

void SpeechService::farewellGesture() {
    if (state_ != State::Shown) return;
    // One draw value of random_.below(22) picks "Wave"; every other value picks "Hide".
    playAnimation(random_.below(22) == 1 ? "Wave" : "Hide");
}

}  // namespace veltara
