#pragma once
// The study window's typing-sound menu "タイプ音": sixteen key-click sets, one
// checked at a time. The newest sets (10 to 16) did not exist in one early
// release; a program folder of that release still carries the marker file
// W.qda with that release's time stamp, and asks for a fresh installation.
#include <array>
#include <string>

#include "core/platform/dialogs.h"
#include "core/platform/media.h"

namespace veltara {

inline constexpr int kTypingSoundTypes = 16;

// Menu captions, type 1 first.
const std::array<std::string, kTypingSoundTypes>& TypingSoundCaptions();

extern const char* const kTypingSoundUpgradeMessage;

// True when <programDir>/W.qda exists with the last-write time (local time)
// 2005/07/19 11:12:02 exactly.
bool HasOldReleaseMarker(const std::string& programDir);

// A typing sound chosen in the menu. Shows the upgrade message or plays
// "SKIN" (not while the program starts up), stores the type and reloads the
// bank. The choice stays in force even after the message. Returns the type
// to check in the menu.
int ChooseTypingSound(int type, bool startingUp, const std::string& programDir,
                      int& typingSoundTypeSetting, Dialogs& dialogs, SoundOutput& sound);

}  // namespace veltara
