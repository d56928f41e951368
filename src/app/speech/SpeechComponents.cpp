/*
 * Builds the sound, voice, parakeet and speech-service objects in dependency order, and ties the
 * balloon's hold time to each spoken text's length.
 */
#include "app/speech/SpeechComponents.h"

#include <QDir>

#include "app/speech/PronunciationPainter.h"
#include "core/store/settings.h"

namespace veltara {

SoundSettings SoundSettingsOf(const TUD& tud) {
    return SoundSettings{tud.SoundVol, tud.TypingVol, tud.TypingSoundType};
}

SpeechComponents::SpeechComponents(const QString& programFolder, Dialogs& dialogs, Random& random,
                                   std::function<SoundSettings()> soundSettings, QObject* parent)
    : QObject(parent) {
    const QString resource = QDir(programFolder).filePath("resource");
    // Fonts are registered before anything can draw a pronunciation.
    PronunciationPainter::loadFont(resource);
    // Members are destroyed in reverse declaration order, so the service goes first and the
    // backend last, after everything that holds a reference to it.
    backend_ = std::make_unique<QtSoundBackend>();
    bank_ = std::make_unique<SoundBank>(*backend_, resource.toStdString(), std::move(soundSettings));
    bank_->initialise();
    voice_ = std::make_unique<QtVoice>();
    character_ = std::make_unique<ParakeetCharacter>();
    // The balloon stays while the voice speaks, however long the text takes.
    connect(voice_.get(), &QtVoice::speakingStarted, character_.get(),
            [this](const QString&, int ms) { character_->holdBalloon(ms); });
    service_ = std::make_unique<SpeechService>(*voice_, *character_, *bank_, dialogs, random);
}

SpeechComponents::~SpeechComponents() = default;

}  // namespace veltara
