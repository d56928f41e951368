#include "app/platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace veltara::app {

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
    // Never treat a live holder's lock as stale, however old: only a lock whose
    // process has died is taken over.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    if (lock_->isLocked()) return true;
    return lock_->tryLock(0);
}

QString SingleInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Veltara.lock");
}

}  // namespace veltara::app
