#pragma once
// What the windows share for the whole run: the program and data folders and
// the platform objects through which the core reaches sound, speech, the
// character, message boxes, time and chance. The real program fills it with
// the real implementations; tests fill it with recording fakes.
#include <QString>

#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/platform/random.h"

namespace veltara {
class SpeechService;
}

namespace veltara::app {

struct AppServices {
    QString programFolder;  // with a trailing '/'
    Dialogs* dialogs = nullptr;
    SoundOutput* sound = nullptr;
    Voice* voice = nullptr;
    Character* character = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    // The parakeet and the voice driven by the learning moments; null: silent.
    SpeechService* speech = nullptr;
};

}  // namespace veltara::app
