/*
 * Runs the version check as a modal dialog whose work starts from a single-shot timer after it
 * shows. runCheck builds a VersionCheckContext whose view is the form itself, so RunFileUpdates
 * reports back through showMessage, the gauge methods, the restart note and error. When the
 * outcome names a newer release, the learner is asked and the archive is saved to a chosen or
 * default path. Escape and the close box are refused until ended_ is set.
 */
#include "app/files/VersionUpForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>

#include "app/files/DownloadRunner.h"

namespace veltara::app {

namespace fs = std::filesystem;

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TVersionUpForm::TVersionUpForm(Dialogs& dialogs, const StorePaths& paths, std::string serverBase, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), paths_(paths), serverBase_(std::move(serverBase)) {
    setObjectName(QStringLiteral("VersionUpForm"));
    setWindowTitle(QString::fromUtf8(kVersionCheckCaption));
    setFixedSize(560, 250);

    sLabel_status = new QLabel(this);
    sLabel_status->setObjectName(QStringLiteral("sLabel_status"));
    sLabel_status->setGeometry(24, 20, 512, 96);
    sLabel_status->setWordWrap(true);
    sLabel_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sLabel_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    sGauge1 = new QProgressBar(this);
    sGauge1->setObjectName(QStringLiteral("sGauge1"));
    sGauge1->setGeometry(24, 124, 512, 22);
    // The gauge's values are kilobytes, so the text shows the current value with a KB suffix.
    sGauge1->setFormat(QStringLiteral("%v KB"));
    sGauge1->setAccessibleName(QStringLiteral("ダウンロードの進み具合"));
    sGauge1->hide();

    sLabel_reset = new QLabel(QString::fromUtf8(kRestartNote), this);
    sLabel_reset->setObjectName(QStringLiteral("sLabel_reset"));
    sLabel_reset->setGeometry(24, 156, 512, 22);
    sLabel_reset->setStyleSheet(QStringLiteral("color: #c00000;"));
    sLabel_reset->hide();

    sButton1 = new QPushButton(QStringLiteral("Ｏ Ｋ"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton1->setGeometry(222, 196, 116, 34);
    sButton1->hide();
    connect(sButton1, &QPushButton::clicked, this, [this] {
        sGauge1->hide();
        sButton1->hide();
        accept();
    });

    // Single-shot, so the check runs once per showing, and only after exec() has put the window on
    // screen.
    Timer1.setSingleShot(true);
    Timer1.setInterval(222);
    connect(&Timer1, &QTimer::timeout, this, &TVersionUpForm::runCheck);
}

void TVersionUpForm::setSaveChooser(std::function<std::optional<fs::path>(const fs::path&)> chooser) {
    chooser_ = std::move(chooser);
}

void TVersionUpForm::setCatalogue(Catalogue* catalogue, SiteCatalogue* site) {
    catalogue_ = catalogue;
    site_ = site;
}

fs::path TVersionUpForm::DefaultArchivePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder when the desktop location is unknown or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return fs::path(folder.toStdString()) / kReleaseArchiveName;
}

void TVersionUpForm::prepare() {
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    // ended_ is cleared at each showing, so reject is refused again until this check has finished.
    ended_ = false;
    sLabel_status->setText(QString::fromUtf8(kCheckingText));
    sLabel_reset->hide();
    sGauge1->hide();
    sButton1->hide();
    Timer1.start();
}

void TVersionUpForm::run() {
    prepare();
    exec();
}

VersionCheckContext TVersionUpForm::context() {
    VersionCheckContext ctx;
    ctx.paths = &paths_;
    ctx.baseUrl = serverBase_;
    ctx.catalogue = catalogue_;
    ctx.site = site_;
    ctx.view = this;
    // options and base are copied into the lambdas, so later changes to options_ or serverBase_ do
    // not reach a context already built.
    const net::DownloadOptions options = options_;
    const std::string base = serverBase_;
    // The probe runs inside RunTransfer as a job that ignores progress and returns an empty
    // DownloadResult; its answer comes out through the captured flag.
    ctx.connected = [base, options] {
        bool connected = false;
        RunTransfer([&](const net::DownloadProgress&) {
            connected = net::Connected(base, options);
            return net::DownloadResult{};
        });
        return connected;
    };
    // got and total are forwarded only when the caller passed a progress callback.
    ctx.transfer = [options](const std::string& url, const fs::path& target, const net::DownloadProgress& progress) {
        return RunTransfer(
            [&](const net::DownloadProgress& report) { return net::DownloadFile(url, target, options, report); },
            [&](int64_t got, int64_t total) {
                if (progress) progress(got, total);
            });
    };
    return ctx;
}

// A nested event loop keeps the window painting and answering events during the wait.
void TVersionUpForm::waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TVersionUpForm::runCheck() {
    Timer1.stop();
    // running_ refuses a second call while one is in progress, because waitMs and the dialogs
    // below run nested event loops.
    if (running_ || !catalogue_ || !site_) return;
    running_ = true;
    const VersionCheckContext ctx = context();
    VersionCheckOutcome out = RunFileUpdates(ctx);
    std::string status = out.status;
    if (out.newerRelease) {
        // When the restart note is showing, it is hidden and the status stays up for 2222 ms
        // before the release question, so the learner first sees the update result.
        if (sLabel_reset->isVisible()) {
            sLabel_reset->hide();
            showMessage(status);
            waitMs(2222);
        }
        // Declining replaces the whole status text, including the update result, with
        // kReleaseDeclinedText.
        if (!dialogs_.confirm(kNewReleaseQuestion)) {
            status = kReleaseDeclinedText;
        } else {
            const fs::path suggested = DefaultArchivePath();
            std::optional<fs::path> chosen;
            if (chooser_) {
                chosen = chooser_(suggested);
            } else {
                const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save to:"),
                                                                  QString::fromStdString(suggested.string()),
                                                                  QStringLiteral("tar.gz (*.tar.gz)"));
                if (!file.isEmpty()) chosen = fs::path(file.toStdString());
            }
            // A cancelled dialog still saves, under the default name.
            status = DownloadRelease(ctx, chosen ? *chosen : suggested);
        }
    }
    // On every path the final status replaces the label, the gauge is hidden and OK takes focus as
    // the way out.
    sLabel_status->setText(qs(status));
    sGauge1->hide();
    sButton1->show();
    sButton1->setFocus();
    ended_ = true;
    running_ = false;
}

void TVersionUpForm::reject() {
    if (ended_) QDialog::reject();
}

void TVersionUpForm::showMessage(const std::string& text) { sLabel_status->setText(qs(text)); }

void TVersionUpForm::showGauge(int maximumKilobytes) {
    // The maximum is at least 1, so an unknown size still gives a valid range: showGauge(0) sets
    // 0..1.
    sGauge1->setRange(0, std::max(1, maximumKilobytes));
    sGauge1->setValue(0);
    sGauge1->show();
}

void TVersionUpForm::setGauge(int kilobytes) {
    // More data than announced raises the maximum; with a maximum of 100, setGauge(130) makes it
    // 130 and the bar shows full.
    if (kilobytes > sGauge1->maximum()) sGauge1->setMaximum(kilobytes);
    sGauge1->setValue(kilobytes);
}

void TVersionUpForm::hideGauge() { sGauge1->hide(); }

void TVersionUpForm::setRestartNoteVisible(bool on) { sLabel_reset->setVisible(on); }

void TVersionUpForm::error(const std::string& text) { dialogs_.error(text); }

}  // namespace veltara::app
