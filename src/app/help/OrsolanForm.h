#pragma once
// "Orsolan's weekly gallery": the picture of the week, fetched from the
// distribution site the first time it is opened in a run, with a caption bar
// (title and credit) that slides off the picture 4 s after it appeared.
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "app/help/InfoDialog.h"
#include "core/info/picture_fetch.h"
#include "core/info/weekly_gallery.h"

class QFrame;
class QLabel;
class QPropertyAnimation;
class QThread;

namespace veltara {
class Dialogs;
}

namespace veltara::app {

class TOrsolanForm final : public InfoDialog {
    Q_OBJECT
public:
    // Blocking fetch of an address; runs on a worker thread.
    using Fetcher = std::function<FetchResult(const std::string& address, const std::atomic<bool>* cancel)>;

    TOrsolanForm(QWidget* owner, SoundOutput* sound, Dialogs* dialogs);
    ~TOrsolanForm() override;

    // The distribution server's base address (without a trailing '/').
    void setServerAddress(const QString& address) { server_ = address; }
    // Where the credit link leads.
    void setCreditsAddress(const QString& address) { creditsAddress_ = address; }
    // The week to show at the next opening (GalleryWeekNumber of today).
    void setWeek(int week) { week_ = week; }
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

    // State for tests.
    bool pageLoaded() const { return pageLoaded_; }
    int fetchCount() const { return fetchCount_; }
    QString pictureAddress() const { return address_; }
    QLabel* placeLabel() const { return sLabelFX_Title; }
    QLabel* creditLabel() const { return sWebLabel1; }
    QLabel* pictureView() const { return WebBrowser1; }
    QFrame* captionBar() const { return sPanel1; }
    int captionRestTop() const { return restTop_; }
    // The slide of the caption bar (runs after Timer_fall).
    QPropertyAnimation* captionSlide() const { return slide_; }
    QTimer& fallTimer() { return Timer_fall; }

signals:
    // The fetch of this showing has ended, with or without a picture.
    void pictureFinished(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void startLoad();
    void loadFinished(const FetchResult& result);
    void startFall();

    Dialogs* dialogs_;
    QLabel* WebBrowser1;
    QFrame* sPanel1;
    QLabel* sLabelFX_Title;
    QLabel* sWebLabel1;
    QTimer Timer_load, Timer_abort, Timer_fall;
    QPropertyAnimation* slide_;
    Fetcher fetcher_;
    QString server_, creditsAddress_, address_;
    QString place_;
    int week_ = 1;
    int restTop_ = 0;
    bool pageLoaded_ = false;     // for the whole run
    bool loadedThisShowing_ = false;
    int fetchCount_ = 0;
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace veltara::app
