#include "app/speech/QtVoice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "core/speech/espeak_synth.h"
#include "core/speech/voice_table.h"

namespace veltara {
namespace {

// Root mean square of the samples. An empty vector gives 0, so there is no division by zero. For
// example, {300, -300} gives 300.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    // Covers speech synthesis through QtVoice with eSpeak. Each language in the voice table must
    // produce a real spoken word. The table's slower voice must take longer for the same sentence.
    // Speaking without an audio device must still report each utterance.
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

TEST(QtVoice, EveryMappedLanguageSpeaksAWord) {
    // Every later step needs the eSpeak synthesiser, so the test stops here when it is missing.
    ASSERT_TRUE(EspeakSynth::available());
    struct Case { int language; const char* word; };
    const Case cases[] = {
        {1033, "apple"}, {2057, "apple"}, {1040, "ciao"}, {1036, "bonjour"}, {1031, "danke"},
        {3082, "gracias"}, {1046, "obrigado"}, {1049, "спасибо"}, {1043, "dank"},
        {1042, "감사"}, {1041, "ありがとう"},
    };
    QtVoice voice;
    for (const auto& c : cases) {
        // Every voice-table row with this language is tested, not only the first one. SCOPED_TRACE
        // names the failing row's mode.
        for (const auto& row : VoiceTable()) {
            if (row.language != c.language) continue;
            SCOPED_TRACE(row.mode);
            // The mode taken from the table is dereferenced directly, so each table mode must be
            // found by LookUpVoiceMode.
            voice.setVoice(*LookUpVoiceMode(row.mode));
            int rate = 0;
            const auto samples = voice.synthesise(c.word, &rate);
            ASSERT_EQ(rate, 22050);
            // Duration in seconds is the sample count divided by the rate. For example, 44100
            // samples at 22050 Hz give 2 s, inside the 0.2 to 3 s range.
            const double seconds = double(samples.size()) / rate;
            EXPECT_GT(seconds, 0.2);
            EXPECT_LT(seconds, 3.0);
            EXPECT_GT(rms(samples), 300.0);  // clearly not silence
        }
    }
}

TEST(QtVoice, SpeedFollowsTheTable) {
    // The slow US voice (120 wpm) takes longer than the usual 150 wpm one.
    QtVoice voice;
    voice.setVoice(*LookUpVoiceMode("{CA141FD0-AC7F-11D1-97A3-006008273005}"));
    const auto slow = voice.synthesise("You still need a lot of practice.");
    voice.setVoice(*LookUpVoiceMode("{CA141FD0-AC7F-11D1-97A3-006008273000}"));
    const auto usual = voice.synthesise("You still need a lot of practice.");
    // The slow voice must be more than 10 % longer, using integer arithmetic. For example, 10000
    // usual samples require more than 11000 slow ones.
    EXPECT_GT(slow.size(), usual.size() * 11 / 10);
}

TEST(QtVoice, SpeakingWithoutAnAudioDeviceIsHarmless) {
    static int argc = 1;
    static char name[] = "voice_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // kept for the process
    QtVoice voice;
    int started = 0;
    // Each speak call must emit speakingStarted with its text and a length over 500 ms, even with
    // no device. Two calls must give two signals.
    QObject::connect(&voice, &QtVoice::speakingStarted, [&](const QString& t, int ms) {
        ++started;
        EXPECT_EQ(t, "Good job today!");
        EXPECT_GT(ms, 500);
    });
    voice.speak("Good job today!");
    voice.speak("Good job today!");
    voice.stop();
    EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace veltara
