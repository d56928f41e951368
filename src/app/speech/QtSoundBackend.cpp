#include "app/speech/QtSoundBackend.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace veltara {

QtSoundBackend::QtSoundBackend(QObject* parent) : QObject(parent) { volumes_.fill(1.0); }

QtSoundBackend::~QtSoundBackend() = default;

QSoundEffect* QtSoundBackend::effect(int channel) const {
    if (channel < 0 || channel >= kSoundChannelCount) return nullptr;
    return effects_[size_t(channel)].data();
}

bool QtSoundBackend::initialise() {
    for (auto& e : effects_) {
        if (e) e->deleteLater();
        e = nullptr;
    }
    // A machine without an audio output plays nothing; that is not an error.
    device_ = !QMediaDevices::audioOutputs().isEmpty();
    return device_;
}

void QtSoundBackend::setChannel(int channel, const std::string& path, const WaveData&) {
    if (!device_ || channel < 0 || channel >= kSoundChannelCount) return;
    auto& slot = effects_[size_t(channel)];
    if (!slot) slot = new QSoundEffect(this);
    // The file was checked by our reader; Qt's own decoder reads the same
    // RIFF data, and the sample cache shares it between the channels.
    slot->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    slot->setLoopCount(1);
    slot->setVolume(float(volumes_[size_t(channel)]));
}

void QtSoundBackend::clearChannel(int channel) {
    if (channel < 0 || channel >= kSoundChannelCount) return;
    auto& slot = effects_[size_t(channel)];
    if (slot) {
        slot->stop();
        slot->deleteLater();
    }
    slot = nullptr;
}

void QtSoundBackend::setVolume(int channel, int hundredthsDb) {
    if (channel < 0 || channel >= kSoundChannelCount) return;
    volumes_[size_t(channel)] = HundredthsDbToLinear(hundredthsDb);
    if (auto* e = effect(channel)) e->setVolume(float(volumes_[size_t(channel)]));
}

void QtSoundBackend::stop(int channel) {
    if (auto* e = effect(channel)) e->stop();
}

void QtSoundBackend::play(int channel) {
    if (auto* e = effect(channel)) e->play();
}

double QtSoundBackend::channelVolume(int channel) const {
    if (!effect(channel)) return -1;
    return volumes_[size_t(channel)];
}

}  // namespace veltara
