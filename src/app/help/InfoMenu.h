#pragma once
// The windows of the "情報" menu and of the picture of the week, and how the
// study window opens them: each modal, after the command's busy test, with
// the parakeet sent away while it shows.
#include <QObject>
#include <QString>
#include <functional>

#include "app/platform/AppServices.h"
#include "core/store/folders.h"

class QAction;

namespace veltara {
class StudySession;
}

namespace veltara::app {

class TAboutForm;
class TAboutVeltaraForm;
class TInfoForm;
class TOrsolanForm;

class InfoMenu final : public QObject {
    Q_OBJECT
public:
    // session: the study window's session (may be null before studying);
    // skin: the study window's skin name.
    InfoMenu(QWidget* owner, AppServices& services, const StorePaths& paths,
             std::function<StudySession*()> session, std::function<QString()> skin);

    // Connects smKey, smTokushuRule, smJukugoRule, smFAQ, smWords, smVeltara
    // and smVersion, and enables them.
    void connectMenu(const std::function<QAction*(const QString&)>& action);

    void openTopic(const QString& key);
    void openNotes();
    void openVersion();
    // The click on the picture of the week.
    void openGallery();

    TInfoForm* infoForm() const { return infoForm_; }
    TAboutVeltaraForm* notesForm() const { return notesForm_; }
    TAboutForm* versionForm() const { return versionForm_; }
    TOrsolanForm* galleryForm() const { return galleryForm_; }

private:
    bool mayOpen() const;
    void runModal(QWidget* window);

    AppServices& services_;
    StorePaths paths_;
    std::function<StudySession*()> session_;
    std::function<QString()> skin_;
    TInfoForm* infoForm_;
    TAboutVeltaraForm* notesForm_;
    TAboutForm* versionForm_;
    TOrsolanForm* galleryForm_;
};

}  // namespace veltara::app
