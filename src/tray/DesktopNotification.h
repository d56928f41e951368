#pragma once
// The reminder as a desktop notification (org.freedesktop.Notifications over
// D-Bus), for desktops that have no notification area to put an icon in.
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace veltara::tray {

class DesktopNotification : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotification(QDBusConnection bus, QObject* parent = nullptr);

    // Shows summary and body; offers "起動" as the notification's action when
    // the server supports actions. false when no notification server answers.
    bool show(const QString& summary, const QString& body, const QString& iconPath);
    // Whether the shown notification carries the "起動" action (then the
    // answer arrives as launchChosen or closed).
    bool offersLaunch() const { return offersLaunch_; }

signals:
    void launchChosen();
    void closed();

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    uint id_ = 0;
    bool offersLaunch_ = false;
};

}  // namespace veltara::tray
