// The trainer's entry: one copy per user, a writable program folder (or its
// per-user overlay), then the study window on the located data folder.
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <memory>

#include "app/platform/AppServices.h"
#include "app/platform/ApplicationSetup.h"
#include "app/platform/ProgramEntry.h"
#include "app/platform/QtDialogs.h"
#include "app/platform/SingleInstance.h"
#include "app/platform/StartupProbe.h"
#include "app/platform/VeltaraApplication.h"
#include "core/store/folders.h"
#include "app/study/Artwork.h"
#include "app/speech/DownloadAgentForm.h"
#include "app/speech/PronunciationPainter.h"
#include "app/speech/SpeechComponents.h"
#include "core/store/settings.h"
#include "app/study/MainForm.h"
#include "core/study/study_session.h"

using namespace veltara;
using namespace veltara::app;

namespace {

// Bundled fonts (a decorative one stands in for the title's Papyrus).
void loadBundledFonts(const QString& programFolder) {
    QDir fonts(programFolder + QStringLiteral("resource/fonts"));
    for (const QString& f : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(f));
}

}  // namespace

int main(int argc, char** argv) {
    VeltaraApplication app(argc, argv);
    SetUpApplication(app);

    QtDialogs dialogs;
    SingleInstance guard;
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    const auto start = PrepareStart(programDir, DefaultOverlayFolder(), guard, dialogs);
    if (!start) return 0;

    loadBundledFonts(programDir);
    Artwork::setArtFolder(programDir + QStringLiteral("resource/art"));

    SystemClock clock;
    SeededRandom random(uint64_t(QDateTime::currentMSecsSinceEpoch()));
    PronunciationPainter::loadFont(programDir + QStringLiteral("resource"));

    // The sound bank follows the volumes of whichever file is open.
    TMainForm* window = nullptr;
    SpeechComponents speech(programDir, dialogs, random, [&window] {
        if (window && window->session()) return SoundSettingsOf(window->session()->settings());
        return SoundSettingsOf(TUD{});
    });

    AppServices services;
    services.programFolder = programDir;
    services.dialogs = &dialogs;
    services.sound = &speech.sound();
    services.voice = &speech.voice();
    services.character = &speech.character();
    services.speech = &speech.speech();
    services.clock = &clock;
    services.random = &random;

    // The first window checks the speech components; the study window is
    // created when it hands over (at once when everything is there).
    std::unique_ptr<TMainForm> form;
    TDownloadAgentForm agent(programDir, dialogs);
    QObject::connect(&agent, &TDownloadAgentForm::handedOver, &app, [&] {
        agent.hide();
        form = std::make_unique<TMainForm>(services, start->paths);
        window = form.get();
        dialogs.setParentWindow(form.get());
        QObject::connect(form.get(), &TMainForm::finished, &app, &QApplication::quit);
        form->restorePosition();
        InstallStartupProbe(form.get());
        form->show();
        form->startStudy();
    });
    QObject::connect(&agent, &TDownloadAgentForm::cancelled, &app, &QApplication::quit);
    if (!agent.checkComponents()) agent.show();
    const int result = app.exec();
    // The window goes before the speech components it talks to.
    window = nullptr;
    form.reset();
    return result;
}
