/*
 * Runs the Qt sound backend and the sound bank against whatever audio outputs the machine has.
 * Initialising reports whether an output exists, and every later call must pass without one. It
 * also checks that SoundSettingsOf copies its three fields.
 */
#include "app/speech/QtSoundBackend.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include "app/speech/SpeechComponents.h"
#include "core/store/settings.h"

namespace veltara {
namespace {

void ensureApp() {
    static int argc = 1;
    static char name[] = "sound_backend_test";
    static char* argv[] = {name, nullptr};
    // Creates the application only when none exists yet, so tests in one process share it.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // kept for the process
}

TEST(QtSoundBackend, FollowsTheAudioOutputsAndNeverFailsWithoutOne) {
    ensureApp();
    QtSoundBackend backend;
    const bool device = backend.initialise();
    EXPECT_EQ(device, !QMediaDevices::audioOutputs().isEmpty());
    SoundSettings settings;
    // The bank reads its settings through the lambda, which captures settings by reference, so it
    // sees the current values.
    SoundBank bank(backend, std::string(VELTARA_SOURCE_DIR) + "/data/resource", [&] { return settings; });
    EXPECT_EQ(bank.initialise(), device);
    bank.loadSounds();
    // Playing the same sound five times in a row, then another, then reinitialising, must not
    // fail.
    for (int i = 0; i < 5; ++i) bank.playSound("FIRSTTIME");
    bank.playSound("TYPE1-2C");
    bank.reinitSound();
    if (!device) {
        // Silent: no channel was ever filled.
        for (int ch = 0; ch < kSoundChannelCount; ++ch) EXPECT_EQ(backend.channelVolume(ch), -1);
    }
}

TEST(SoundSettingsOf, TakesTheThreeFieldsOfTheSettingsRecord) {
    TUD tud;
    tud.SoundVol = 0;
    tud.TypingVol = 1700;
    tud.TypingSoundType = 12;
    const SoundSettings s = SoundSettingsOf(tud);
    EXPECT_EQ(s.soundVol, 0);
    EXPECT_EQ(s.typingVol, 1700);
    EXPECT_EQ(s.typingSoundType, 12);
}

}  // namespace
}  // namespace veltara
