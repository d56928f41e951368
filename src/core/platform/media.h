#pragma once
// Sound effects, speech and the animated character reach the core only through
// these interfaces. They never fail toward their callers: with no device, no
// voice or no character they simply do nothing. Silent implementations are
// provided for tests and for machines without the components.
#include <string>

namespace veltara {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays the named effect ("CORRECT", "WRONG", "TYPE1", ...).
    virtual void playSound(const std::string& name) = 0;
};

class Voice {
public:
    virtual ~Voice() = default;
    // Speaks a text that is already in its speech form.
    virtual void speak(const std::string& text) = 0;
    // Stops what is being spoken.
    virtual void stop() = 0;
};

class Character {
public:
    virtual ~Character() = default;
    // Plays one named animation ("Greet", "Pleased", "Sad", ...).
    virtual void playAnimation(const std::string& name) = 0;
    // Shows what the character says in its balloon while it is spoken.
    virtual void say(const std::string& text) = 0;
    virtual void show() = 0;
    // Parks the character off screen.
    virtual void hide() = 0;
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
    void show() override {}
    void hide() override {}
};

}  // namespace veltara
