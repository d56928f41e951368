#pragma once
// Sound effects, speech and the animated character reach the core only through
// these interfaces. They never fail toward their callers: with no device, no
// voice or no character they simply do nothing. Silent implementations are
// provided for tests and for machines without the components.
//
// The methods with an empty default body were added after the first three
// interfaces; implementations that do not need them may ignore them.
#include <string>

namespace veltara {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays the named effect ("CORRECT", "WRONG", "TYPE1-2C", ...).
    virtual void playSound(const std::string& name) = 0;
    // Loads the bank for the current typing-sound type (LoadSounds).
    virtual void loadSounds() {}
    // Applies the current effect and typing volumes to the channels.
    virtual void applySoundVolumes() {}
    // Re-creates the device and reloads the bank: recovers the sound after
    // another program has taken the device.
    virtual void reinitSound() {}
};

// One row of the voice table in force: the engine mode identifier ("{...}",
// upper case), the pitch in hertz, the speed in words per minute and the
// Windows language identifier (1033 US English, 1040 Italian, ...).
struct VoiceSpec {
    std::string mode;
    int pitch = 0;
    int speed = 0;
    int language = 0;
};

class Voice {
public:
    virtual ~Voice() = default;
    // Speaks a text that is already in its speech form. Returns at once.
    virtual void speak(const std::string& text) = 0;
    // Stops what is being spoken.
    virtual void stop() = 0;
    // Chooses the voice for the texts spoken from now on.
    virtual void setVoice(const VoiceSpec&) {}
    // The voice in force; an empty mode and language 0 before the first setVoice.
    virtual VoiceSpec voice() const { return {}; }
};

class Character {
public:
    virtual ~Character() = default;
    // Plays one named animation ("Greet", "Pleased", "Sad", ...).
    virtual void playAnimation(const std::string& name) = 0;
    // Shows what the character says in its balloon while it is spoken.
    virtual void say(const std::string& text) = 0;
    // Puts the character on the screen. (Not show()/hide(): a character that
    // is also a QWidget would hide the widget's functions of those names.)
    virtual void appear() = 0;
    // Takes the character off the screen (a later appear() brings it back).
    virtual void disappear() = 0;
    // Loads the character's artwork; false when that is not possible.
    virtual bool load() { return true; }
    // Releases the character for good (at quit).
    virtual void unload() {}
    // Moves the character's top-left corner to screen pixels; a top of 2000
    // parks it below any screen.
    virtual void moveTo(int /*left*/, int /*top*/) {}
    // Drops the running and queued animations and the balloon.
    virtual void stopAll() {}
};

class SilentSoundOutput final : public SoundOutput {
public:
    void playSound(const std::string&) override {}
};
class SilentVoice final : public Voice {
public:
    void speak(const std::string&) override {}
    void stop() override {}
};
class AbsentCharacter final : public Character {
public:
    void playAnimation(const std::string&) override {}
    void say(const std::string&) override {}
    void appear() override {}
    void disappear() override {}
    bool load() override { return false; }
};

}  // namespace veltara
