#include "Form1.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>

#include "DesktopNotification.h"

namespace veltara::tray {

namespace {

const QString kBalloonTitle = QStringLiteral(" Veltara");
// Windows raises any balloon time-out under ten seconds to ten seconds, so
// that is how long the learner saw the reminder.
constexpr int kBalloonMs = 10000;
constexpr int kTrayPollMs = 250;
const QString kBuiltInIcon = QStringLiteral(":/veltara.svg");

QString iconFile(const QString& programFolder) { return programFolder + QStringLiteral("resource/art/veltara.svg"); }

QString withoutFinalLineBreak(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
    return s;
}

}  // namespace

TForm1::TForm1(QString programFolder, TrayReminder reminder, QWidget* parent)
    : QWidget(parent), programFolder_(std::move(programFolder)), reminder_(std::move(reminder)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("起動"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("終了"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);

    // The program folder's picture, so an artist can replace it, else the built-in one.
    const QIcon icon(QFile::exists(iconFile(programFolder_)) ? iconFile(programFolder_) : kBuiltInIcon);
    TrayIcon1 = new QSystemTrayIcon(icon, this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setContextMenu(PopupMenu1);
    // A click on the balloon starts the trainer, as "起動" does.
    connect(TrayIcon1, &QSystemTrayIcon::messageClicked, this, &TForm1::N1Click);

    trayWait_ = new QTimer(this);
    trayWait_->setInterval(kTrayPollMs);
    connect(trayWait_, &QTimer::timeout, this, [this] {
        trayWaited_ += kTrayPollMs;
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            trayWait_->stop();
            showInTray();
        } else if (trayWaited_ >= trayWaitMs_) {
            trayWait_->stop();
            showAsNotification();
        }
    });
}

void TForm1::FormCreate() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        showInTray();
    } else if (trayWaitMs_ <= 0) {
        showAsNotification();
    } else {
        trayWait_->start();
    }
}

void TForm1::showInTray() {
    if (reminder_.Count > 0) TrayIcon1->setToolTip(QString::fromStdString(reminder_.ToolTip));
    TrayIcon1->show();
    if (reminder_.AvailableNow)
        TrayIcon1->showMessage(kBalloonTitle, withoutFinalLineBreak(reminder_.Balloon), QSystemTrayIcon::Information,
                               kBalloonMs);
}

void TForm1::showAsNotification() {
    // Only what the balloon would have said: files due later were only ever
    // in the tooltip, which has no counterpart here.
    if (!reminder_.AvailableNow) {
        end();
        return;
    }
    notification_ = new DesktopNotification(bus_ ? *bus_ : QDBusConnection::sessionBus(), this);
    connect(notification_, &DesktopNotification::launchChosen, this, &TForm1::N1Click);
    connect(notification_, &DesktopNotification::closed, this, &TForm1::N2Click);
    const QString icon = QFile::exists(iconFile(programFolder_)) ? iconFile(programFolder_) : QStringLiteral("veltara");
    if (!notification_->show(kBalloonTitle.trimmed(), withoutFinalLineBreak(reminder_.Balloon), icon) ||
        !notification_->offersLaunch())
        end();
}

void TForm1::N1Click() {
    if (ended_) return;
    // A trainer that cannot be started is not reported; the reminder ends anyway.
    QProcess::startDetached(programFolder_ + QStringLiteral("Veltara"), {}, programFolder_);
    end();
}

void TForm1::N2Click() { end(); }

void TForm1::end() {
    if (ended_) return;
    ended_ = true;
    trayWait_->stop();
    TrayIcon1->hide();
    emit finished();
}

}  // namespace veltara::tray
