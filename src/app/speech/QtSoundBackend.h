#pragma once
// Plays the sound bank through Qt Multimedia: one QSoundEffect per channel,
// so a channel restarts instantly and channels sound together. Without an
// audio output the backend reports no device and the bank stays silent.
#include <QObject>
#include <QPointer>
#include <array>

#include "core/speech/sound_bank.h"

class QSoundEffect;

namespace veltara {

class QtSoundBackend final : public QObject, public SoundBackend {
    Q_OBJECT
public:
    explicit QtSoundBackend(QObject* parent = nullptr);
    ~QtSoundBackend() override;

    bool initialise() override;
    void setChannel(int channel, const std::string& path, const WaveData& wave) override;
    void clearChannel(int channel) override;
    void setVolume(int channel, int hundredthsDb) override;
    void stop(int channel) override;
    void play(int channel) override;

    // The linear volume a channel plays at (for tests); -1 for an empty channel.
    double channelVolume(int channel) const;
    bool hasDevice() const { return device_; }

private:
    QSoundEffect* effect(int channel) const;
    std::array<QPointer<QSoundEffect>, kSoundChannelCount> effects_{};
    std::array<double, kSoundChannelCount> volumes_{};
    bool device_ = false;
};

}  // namespace veltara
