/*
 * Handles one choice in the typing-sound menu: the sixteen captions, a check for a marker file
 * with one exact local time stamp, and the choice itself. The choice either warns or plays a
 * sample, then stores the type and reloads the sounds.
 */
#include "core/speech/typing_sound_menu.h"

#include <sys/stat.h>

#include <ctime>

namespace veltara {

const std::array<std::string, kTypingSoundTypes>& TypingSoundCaptions() {
    static const std::array<std::string, kTypingSoundTypes> captions = {
        "Helicon", "Helicon+", "Pelion", "Olympus", "Olympus+", "Etna", "Cithaeron", "Parnassos",
        "Kalliope", "Hit 1", "Hit 2", "Hit 3", "Hit 4", "Hit 5", "Hit 6", "Hit 7"};
    return captions;
}

const char* const kTypingSoundUpgradeMessage =
    "この音を使用するには、プログラムのバージョンアップが必要です。\r\n\r\n"
    "※申し訳ありませんが、メニューから「最新バージョンをチェック」するのではなく、\r\n"
    "\u3000 Veltara のサイトで再度プログラムをダウンロードして上書きインストールしてください。";

bool HasOldReleaseMarker(const std::string& programDir) {
    const std::string marker = programDir + "/W.qda";
    struct stat st {};
    // A missing file, a failed stat or anything other than a regular file counts as no marker.
    if (::stat(marker.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::time_t t = st.st_mtime;
    std::tm local{};
    // The stamp is compared field by field in local time, so whether a file matches depends on the
    // time zone.
    if (!localtime_r(&t, &local)) return false;
    return local.tm_year + 1900 == 2005 && local.tm_mon + 1 == 7 && local.tm_mday == 19 &&
           local.tm_hour == 11 && local.tm_min == 12 && local.tm_sec == 2;
}

int ChooseTypingSound(int type, bool startingUp, const std::string& programDir,
                      int& typingSoundTypeSetting, Dialogs& dialogs, SoundOutput& sound) {
    if (!startingUp) {
        // In a marked folder, type 12 shows the message and type 3 plays SKIN; without the marker,
        // every type plays SKIN.
        if (type >= 10 && HasOldReleaseMarker(programDir))
            dialogs.information(kTypingSoundUpgradeMessage);
        else
            sound.playSound("SKIN");
    }
    // The type is stored even after the message, and also during start-up, when no sound or reload
    // happens.
    typingSoundTypeSetting = type;
    if (!startingUp) sound.loadSounds();
    return type;
}

}  // namespace veltara
