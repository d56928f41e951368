#pragma once
// The voice: espeak-ng synthesises the text in memory, QAudioSink plays it.
// With no audio output, or when the output fails, speech is silent; the
// program carries on.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "core/platform/media.h"

class QAudioSink;
class QBuffer;

namespace veltara {

class QtVoice final : public QObject, public Voice {
    Q_OBJECT
public:
    explicit QtVoice(QObject* parent = nullptr);
    ~QtVoice() override;

    void speak(const std::string& text) override;
    void stop() override;
    void setVoice(const VoiceSpec& voice) override;
    VoiceSpec voice() const override { return voice_; }

    // The samples (mono, 16 bit) the current voice makes of a text, and their rate.
    std::vector<int16_t> synthesise(const std::string& text, int* sampleRate = nullptr) const;
    // Length in milliseconds of the last text handed to speak().
    int lastDurationMs() const { return lastDurationMs_; }

signals:
    void speakingStarted(const QString& text, int durationMs);

private:
    VoiceSpec voice_;
    QPointer<QAudioSink> sink_;
    QPointer<QBuffer> buffer_;
    int lastDurationMs_ = 0;
};

}  // namespace veltara
