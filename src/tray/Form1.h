#pragma once
// The tray reminder's window. It is never shown: it owns the notification-area
// icon with its tooltip, balloon and menu ("起動", "終了"). On a desktop without
// a notification area the same text comes as a desktop notification instead.
#include <QDBusConnection>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/tray/tray_list.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace veltara::tray {

class DesktopNotification;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFolder: the folder of Veltara (and of this program), ending in "/".
    TForm1(QString programFolder, TrayReminder reminder, QWidget* parent = nullptr);

    // The start-up work: the icon with its tooltip and balloon, or, when there
    // is no notification area after trayWaitMs, the notification.
    void FormCreate();
    // Starts the trainer and ends.
    void N1Click();
    // Ends.
    void N2Click();

    // At login the panel may come up after this program; this is how long to
    // wait for it before falling back on a notification.
    void setTrayWaitMs(int ms) { trayWaitMs_ = ms; }
    // The bus the notification goes to; the session bus unless set.
    void setNotificationBus(const QDBusConnection& bus) { bus_ = bus; }
    QSystemTrayIcon* trayIcon() const { return TrayIcon1; }
    QMenu* popupMenu() const { return PopupMenu1; }
    // The notification shown instead of the icon; null while there is none.
    DesktopNotification* notification() const { return notification_; }

signals:
    // The program ends.
    void finished();

private:
    void showInTray();
    void showAsNotification();
    void end();

    QString programFolder_;
    TrayReminder reminder_;
    std::optional<QDBusConnection> bus_;
    int trayWaitMs_ = 5000;
    int trayWaited_ = 0;
    bool ended_ = false;
    QSystemTrayIcon* TrayIcon1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QTimer* trayWait_;
    DesktopNotification* notification_ = nullptr;
};

}  // namespace veltara::tray
