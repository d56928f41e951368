/*
 * The four windows are made once here and reused at every opening. Each open method first asks
 * mayOpen, then reads what it needs from the current session, which may be absent. It fills its
 * window and hands it to runModal. runModal blocks in exec and, when the session's speech mode
 * calls for it, parks the speech character around the window.
 */
#include "app/help/InfoMenu.h"

#include <QAction>
#include <QDialog>

#include "app/help/AboutForm.h"
#include "app/help/AboutVeltaraForm.h"
#include "app/help/InfoForm.h"
#include "app/help/OrsolanForm.h"
#include "core/info/server_address.h"
#include "core/info/version_labels.h"
#include "core/info/weekly_gallery.h"
#include "core/speech/speech_service.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/tango.h"
#include "core/study/study_session.h"

namespace veltara::app {

InfoMenu::InfoMenu(QWidget* owner, AppServices& services, const StorePaths& paths,
                   std::function<StudySession*()> session, std::function<QString()> skin)
    : QObject(owner), services_(services), paths_(paths), session_(std::move(session)), skin_(std::move(skin)) {
    // Each window gets owner as its QDialog parent, so it lives as long as the owner window.
    infoForm_ = new TInfoForm(owner, services_.sound);
    notesForm_ = new TAboutVeltaraForm(owner, services_.sound);
    versionForm_ = new TAboutForm(owner, services_.sound,
                                  services_.programFolder + QStringLiteral("resource/fonts/GoudyBookletter1911.otf"));
    galleryForm_ = new TOrsolanForm(owner, services_.sound, services_.dialogs);
    // The distribution server is read once here; the gallery's picture and credits addresses are
    // both built from it.
    const QString server = QString::fromStdString(DistributionServerAddress(paths_));
    galleryForm_->setServerAddress(server);
    galleryForm_->setCreditsAddress(server + QLatin1String(kGalleryCreditsPage));
}

void InfoMenu::connectMenu(const std::function<QAction*(const QString&)>& action) {
    const struct {
        const char* item;
        const char* topic;
    } topics[] = {{"smKey", "Operation"},
                  {"smTokushuRule", "TokushuTyping"},
                  {"smJukugoRule", "JukugoTyping"},
                  {"smFAQ", "FAQ"},
                  {"smWords", "Words"}};
    // Each action from the lookup must be non-null. The topic key is copied into the lambda, so
    // the handler still works after the table is gone.
    for (const auto& t : topics) {
        QAction* a = action(QLatin1String(t.item));
        a->setEnabled(true);
        const QString key = QLatin1String(t.topic);
        connect(a, &QAction::triggered, this, [this, key] { openTopic(key); });
    }
    QAction* notes = action(QStringLiteral("smVeltara"));
    notes->setEnabled(true);
    connect(notes, &QAction::triggered, this, &InfoMenu::openNotes);
    QAction* version = action(QStringLiteral("smVersion"));
    version->setEnabled(true);
    connect(version, &QAction::triggered, this, &InfoMenu::openVersion);
}

bool InfoMenu::mayOpen() const {
    const StudySession* s = session_();
    // Without a session the windows always open; with one, they do not open while the session
    // reports busy or opening.
    return !s || !s->busyOrOpening();
}

void InfoMenu::runModal(QWidget* window) {
    StudySession* s = session_();
    // The parakeet waits below the screen while the window shows.
    const bool park = services_.speech && s && s->settings().SpeechMode == 2;
    if (park) services_.speech->park();
    static_cast<QDialog*>(window)->exec();
    if (park) services_.speech->restore();
}

void InfoMenu::openTopic(const QString& key) {
    if (!mayOpen()) return;
    std::string code;
    WordsFacts facts;
    // Without a session the code stays empty and both counts stay zero.
    if (StudySession* s = session_()) {
        code = s->currentCode();
        const WordTable& table = s->wordTable();
        facts.learningWords = table.TangoTotal;
        facts.allEntries = table.DBTangoTotal;
    }
    infoForm_->setTopic(key, code, facts);
    runModal(infoForm_);
}

void InfoMenu::openNotes() {
    if (!mayOpen()) return;
    runModal(notesForm_);
}

void InfoMenu::openVersion() {
    if (!mayOpen()) return;
    TAboutForm::FileFacts facts;
    facts.skin = skin_().toStdString();
    if (StudySession* s = session_()) {
        const std::string code = s->currentCode();
        const int slot = CodeToSlot(code);
        const Catalogue& c = s->catalogue();
        facts.releaseNumber = c.ReleaseNumber;
        facts.userFile = IsUserSlot(slot);
        // Title and version come from the catalogue only for slots 1 to kCatalogueSlots; any other
        // slot leaves them empty and zero. userFile is taken from IsUserSlot in every case.
        if (slot >= 1 && slot <= kCatalogueSlots) {
            facts.title = c.Slot(slot).Title;
            facts.fileVersion = c.Slot(slot).Version;
        }
    }
    versionForm_->setFacts(facts);
    // The contact links are read afresh at each opening.
    const ContactLinks links = ReadContactLinks(paths_, DistributionServerAddress(paths_));
    versionForm_->setLinks(QString::fromStdString(links.website), QString::fromStdString(links.email));
    runModal(versionForm_);
}

void InfoMenu::openGallery() {
    // Like the menus: not while a question waits for its answer.
    if (!mayOpen()) return;
    // The click sound plays here on opening, and InfoDialog::done plays it again on closing.
    if (services_.sound) services_.sound->playSound("BUTTON");
    // The week is recomputed from the clock's current date at every opening.
    galleryForm_->setWeek(GalleryWeekNumber(services_.clock->now().date));
    runModal(galleryForm_);
}

}  // namespace veltara::app
