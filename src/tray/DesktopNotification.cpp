#include "DesktopNotification.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace veltara::tray {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kLaunchKey = QStringLiteral("default");  // a click on the notification itself
const QString kLaunchButtonKey = QStringLiteral("launch");
// A server that does not answer within this time counts as none.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

DesktopNotification::DesktopNotification(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(bus) {
    // Matching on the service name means only the notification server's own
    // signals are heard, never another client's.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
}

bool DesktopNotification::show(const QString& summary, const QString& body, const QString& iconPath) {
    if (!bus_.isConnected()) return false;
    const QDBusReply<QStringList> caps = bus_.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")), QDBus::Block,
        kCallTimeoutMs);
    if (!caps.isValid()) return false;
    offersLaunch_ = caps.value().contains(QStringLiteral("actions"));
    // Titles are the learner's own text: a server that reads markup must not
    // take them for markup.
    const QString text = caps.value().contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
    QStringList actions;
    if (offersLaunch_) actions << kLaunchKey << QStringLiteral("起動") << kLaunchButtonKey << QStringLiteral("起動");
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("veltara"));
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    notify.setArguments({QStringLiteral("Veltara"), uint(0), iconPath, summary, text, actions, hints, int(-1)});
    const QDBusReply<uint> id = bus_.call(notify, QDBus::Block, kCallTimeoutMs);
    if (!id.isValid()) return false;
    id_ = id.value();
    return true;
}

void DesktopNotification::onActionInvoked(uint id, const QString& actionKey) {
    if (id_ == 0 || id != id_) return;
    if (actionKey == kLaunchKey || actionKey == kLaunchButtonKey) emit launchChosen();
}

void DesktopNotification::onNotificationClosed(uint id, uint) {
    if (id_ == 0 || id != id_) return;
    emit closed();
}

}  // namespace veltara::tray
