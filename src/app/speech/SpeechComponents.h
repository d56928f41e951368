#pragma once
// Everything that makes Veltara heard and its parakeet seen, made in one
// place for the whole run: the 40-channel sound bank (Qt Multimedia), the
// espeak-ng voice, the parakeet window and the speech service that drives the
// last two by the learning rules' moments. Without an audio device all of it
// stays silent; nothing here fails toward its caller.
//
//   SpeechComponents speech(programFolder, dialogs, random,
//                           [&] { return SoundSettingsOf(currentTud()); });
//   services.sound = &speech.sound();   services.voice = &speech.voice();
//   services.character = &speech.character();
//   speech.speech().setSettings(&tud); speech.speech().setCurrentFile(code);
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/speech/ParakeetCharacter.h"
#include "app/speech/QtSoundBackend.h"
#include "app/speech/QtVoice.h"
#include "core/speech/sound_bank.h"
#include "core/speech/speech_service.h"

namespace veltara {

struct TUD;

// The sound settings of a settings record.
SoundSettings SoundSettingsOf(const TUD& tud);

class SpeechComponents final : public QObject {
    Q_OBJECT
public:
    // programFolder holds resource/ (the <NAME>.dat sounds and the fonts).
    SpeechComponents(const QString& programFolder, Dialogs& dialogs, Random& random,
                     std::function<SoundSettings()> soundSettings, QObject* parent = nullptr);
    ~SpeechComponents() override;

    SoundBank& sound() { return *bank_; }
    QtVoice& voice() { return *voice_; }
    ParakeetCharacter& character() { return *character_; }
    SpeechService& speech() { return *service_; }
    QtSoundBackend& soundBackend() { return *backend_; }

private:
    std::unique_ptr<QtSoundBackend> backend_;
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<QtVoice> voice_;
    std::unique_ptr<ParakeetCharacter> character_;
    std::unique_ptr<SpeechService> service_;
};

}  // namespace veltara
