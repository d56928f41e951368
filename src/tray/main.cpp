// Veltara_tray: at login, tells the learner which learning files have
// questions due, and starts the trainer on request.
#include <QApplication>
#include <QDir>

#include "Form1.h"
#include "core/platform/clock.h"
#include "core/store/folders.h"
#include "core/tray/tray_list.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara"));
    QApplication::setApplicationDisplayName(QStringLiteral("Veltara"));
    QApplication::setDesktopFileName(QStringLiteral("veltara"));
    // The window is never shown; the program ends through its menu or balloon.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    const veltara::ProgramFolder program =
        veltara::ResolveProgramFolder(programDir.toStdString(), veltara::DefaultOverlayFolder());
    const veltara::SystemClock clock;
    veltara::tray::TForm1 form(programDir, veltara::LoadTrayReminder(program, clock.now().date));
    QObject::connect(&form, &veltara::tray::TForm1::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    form.FormCreate();
    return app.exec();
}
