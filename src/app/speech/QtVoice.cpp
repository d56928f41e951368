/*
 * Synthesises a whole text into 16-bit mono samples in memory, then plays them through a
 * QAudioSink that reads a QBuffer. speak() first stops any earlier utterance, so at most one sink
 * and one buffer are live. Both are QObject children, released with deleteLater. speakingStarted
 * fires with the computed length before any output check, so listeners hear of each text even when
 * nothing is played.
 */
#include "app/speech/QtVoice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "core/speech/espeak_synth.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"

namespace veltara {

QtVoice::QtVoice(QObject* parent) : QObject(parent) {}

QtVoice::~QtVoice() { stop(); }

void QtVoice::setVoice(const VoiceSpec& voice) { voice_ = voice; }

std::vector<int16_t> QtVoice::synthesise(const std::string& text, int* sampleRate) const {
    VoiceSpec v = voice_;
    // A zero pitch or a zero speed replaces both values with the fallback pair, not just the zero
    // one.
    if (v.pitch == 0 || v.speed == 0) {
        v.pitch = kFallbackPitch;
        v.speed = kFallbackSpeed;
    }
    auto result = EspeakSynth::synthesise(text, EspeakVoiceFor(v));
    if (sampleRate) *sampleRate = result.sampleRate;
    return std::move(result.samples);
}

void QtVoice::stop() {
    if (sink_) {
        sink_->stop();
        sink_->deleteLater();
    }
    if (buffer_) buffer_->deleteLater();
    sink_ = nullptr;
    buffer_ = nullptr;
}

void QtVoice::speak(const std::string& text) {
    stop();
    int rate = 0;
    const std::vector<int16_t> samples = synthesise(text, &rate);
    // Integer milliseconds: for example, 33075 samples at 22050 Hz give 1500 ms. With no rate the
    // length is 0.
    lastDurationMs_ = rate > 0 ? int(samples.size() * 1000 / size_t(rate)) : 0;
    emit speakingStarted(QString::fromStdString(text), lastDurationMs_);
    if (samples.empty() || rate <= 0) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;  // no output: silent
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return;
    buffer_ = new QBuffer(this);
    // The bytes are copied into the buffer's own array, so the local samples vector may go out of
    // scope afterwards.
    buffer_->setData(reinterpret_cast<const char*>(samples.data()),
                     qsizetype(samples.size() * sizeof(int16_t)));
    buffer_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    QAudioSink* sink = sink_;
    // sink is captured by value, so a late signal from an earlier sink, after a newer speak(),
    // cannot stop the newer one.
    connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
        // Played out, or the device failed: either way this text is done.
        if (sink == sink_ && (state == QAudio::IdleState || sink->error() != QAudio::NoError)) stop();
    });
    sink->start(buffer_);
    // A sink that reports an error right after start is torn down at once.
    if (sink->error() != QAudio::NoError) stop();
}

}  // namespace veltara
