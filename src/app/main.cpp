// The trainer's entry: one copy per user, a writable program folder (or its
// per-user overlay), then the study window.
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include "platform/AppServices.h"
#include "platform/QtDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/VeltaraApplication.h"
#include "study/Artwork.h"
#include "study/MainForm.h"

using namespace veltara;
using namespace veltara::app;

int main(int argc, char** argv) {
    VeltaraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara"));
    QApplication::setApplicationDisplayName(QStringLiteral("Veltara"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));

    QtDialogs dialogs;
    SingleInstance guard;
    if (!guard.acquire()) {
        dialogs.information("すでに起動しています");
        return 0;
    }

    AppServices services;
    services.programFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    Artwork::setArtFolder(services.programFolder + QStringLiteral("resource/art"));
    SilentSoundOutput sound;
    SilentVoice voice;
    AbsentCharacter character;
    SystemClock clock;
    SeededRandom random(uint64_t(clock.elapsedMs()) ^ uint64_t(QDateTime::currentMSecsSinceEpoch()));
    services.dialogs = &dialogs;
    services.sound = &sound;
    services.voice = &voice;
    services.character = &character;
    services.clock = &clock;
    services.random = &random;

    TMainForm form(services);
    dialogs.setParentWindow(&form);
    form.show();
    return app.exec();
}
