#pragma once
// Only one trainer may run per user: two copies would write the same records.
// The guard is a lock file in the user's runtime folder; a lock left behind by
// a crashed copy is recognised (its process is gone) and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace veltara::app {

class SingleInstance {
public:
    // Lock file "Veltara.lock" in the runtime folder (XDG_RUNTIME_DIR, or the temp folder).
    SingleInstance();
    explicit SingleInstance(const QString& lockPath);
    // True when this process now holds the guard; false when another copy runs.
    bool acquire();
    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace veltara::app
