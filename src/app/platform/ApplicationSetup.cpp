/*
 * Sets the application's name, a Japanese default font and Qt's own Japanese translations, so the
 * standard buttons of every later dialog show in Japanese whatever the desktop's language is.
 */
#include "app/platform/ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace veltara::app {

bool SetUpApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("Veltara"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    // The program speaks Japanese whatever the desktop's language is.
    auto* translator = new QTranslator(&app);
    // The fixed Japanese locale, the "qtbase" prefix and the "_" separator make the translator
    // look for qtbase_ja in Qt's installed translations folder.
    const bool loaded = translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) {
        QCoreApplication::installTranslator(translator);
    } else {
        // A translator that found nothing is never installed; it is freed here rather than left
        // parented to the application.
        delete translator;
        qWarning("Veltara: Qt's Japanese translations (qtbase_ja) are missing; standard buttons stay English");
    }
    return loaded;
}

}  // namespace veltara::app
