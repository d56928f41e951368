#pragma once
// The speech side of the common services: the parakeet's life cycle, its
// animations and reactions, the choice of voice and the speaking of words.
// It owns no device: the voice, the character and the sound come in as
// interfaces, so the whole behaviour runs in tests with recording fakes.
//
// Typical use by the study window:
//   service.setSettings(&tud); service.setCurrentFile("TT");
//   service.showCharacter();            // a learning file was opened (greets)
//   service.questionShown();            // "RestPose" or "Alert"
//   service.speakWord(word.Word);       // Ctrl key, or after the question
//   service.halfTime(speakAfterQuestion);
//   service.reactToAnswer(right);       // after the reaction delay
//   auto plan = service.beginFarewell(hour); ... wait plan.firstWaitMs ...
//   service.farewellGesture(); ... wait plan.secondWaitMs ... service.unloadCharacter();
#include <functional>
#include <string>

#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/speech/voice_selector.h"

namespace veltara {

struct TUD;

inline constexpr int kParkedTop = 2000;

extern const char* const kCharacterErrorMessage;

// Whether speech can work for a learning file: libespeak-ng starts and has the
// voice data of the file's language.
bool SpeechComponentsPresent(int fileNumber);

// The steps of the farewell at quit that come after the waits.
struct FarewellPlan {
    std::string phrase;     // spoken already (empty when none fired)
    int firstWaitMs = 700;  // then farewellGesture()
    int secondWaitMs = 0;   // then unloadCharacter()
};

class SpeechService {
public:
    enum class State { NotLoaded = 0, Hidden = 1, Shown = 2 };

    SpeechService(Voice& voice, Character& character, SoundOutput& sound, Dialogs& dialogs,
                  Random& random);

    // The settings record of the current learning file (SpeechMode, IdleBan,
    // CharacterTop/Left, SavedVoiceMode). Must be set before the rest is used.
    void setSettings(TUD* settings) { tud_ = settings; }
    // The current learning file; its saved mode becomes the chosen mode.
    void setCurrentFile(const std::string& code);
    // Written when the character fails to start (speech is switched off).
    void setSaveSettings(std::function<void()> save) { saveSettings_ = std::move(save); }
    // Whether the speech components are there (default: asked of the engine).
    void setComponentsPresent(std::function<bool(int fileNumber)> check) {
        componentsPresent_ = std::move(check);
    }
    // While the program starts up, waits for the first key of a file or counts
    // down an answer, new animations queue behind the running ones.
    void setQueueAnimations(bool queue) { queueAnimations_ = queue; }
    // No animation plays while the Zurire window shows.
    void setZurireShowing(bool showing) { zurireShowing_ = showing; }
    // The engine picked in the open preferences window ("" when none).
    void setPreferencesMode(const std::string& mode) { preferencesMode_ = mode; }

    // --- Life cycle ------------------------------------------------------
    void showCharacter();
    void hideCharacter();
    void unloadCharacter();
    void playAnimation(const std::string& name);
    State state() const { return state_; }

    // --- Voice ------------------------------------------------------------
    void selectVoice(int fileNumber);
    void selectVoice() { selectVoice(fileNumber_); }
    void speak(const std::string& text);
    void speakWord(const std::string& text);
    // SpeakTreeEntry, after the caller's 222 ms pause: the text of a tree
    // entry before its first "（ " in the default voice of the entry's
    // language (its flag picture), leaving the file's voice mode as it was.
    void speakTreeEntry(const std::string& entryText, int flagImage);
    const VoiceSelector& voiceSelector() const { return selector_; }
    int fileNumber() const { return fileNumber_; }

    // --- Behaviour during study --------------------------------------------
    void questionShown();
    void halfTime(bool speakAfterQuestion);
    void reactToAnswer(bool right);
    void fileEnded() { playAnimation("RestPose"); }
    // A modal window opened from the study window: park, then restore.
    void park();
    void restore();
    // The application lost or regained the focus.
    void applicationDeactivated();
    void applicationActivated();

    // --- Quit ------------------------------------------------------------
    FarewellPlan beginFarewell(int hour);
    void farewellGesture();

private:
    int speechMode() const;
    bool reducedActivity() const;
    void stopAll();

    Voice& voice_;
    Character& character_;
    SoundOutput& sound_;
    Dialogs& dialogs_;
    Random& random_;
    TUD* tud_ = nullptr;
    std::string code_;
    int fileNumber_ = 0;
    std::function<void()> saveSettings_;
    std::function<bool(int)> componentsPresent_;
    bool queueAnimations_ = false;
    bool zurireShowing_ = false;
    std::string preferencesMode_;
    State state_ = State::NotLoaded;
    VoiceSelector selector_;
};

}  // namespace veltara
