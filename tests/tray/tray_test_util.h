#pragma once
// Helpers of the tray reminder's tests: a temporary program folder holding a
// stand-in trainer, and waiting on a condition with a deadline.
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace veltara::tray::testing {

// Runs the event loop until done() holds or timeoutMs have passed; done() is
// asked every 10 ms.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(10);
    loop.exec();
    return done();
}

// A program folder whose "Veltara" is a script that records the folder it was
// started in, so a test sees that (and where) the trainer was started.
class StandInProgramFolder {
public:
    StandInProgramFolder() {
        const QString script = path() + QStringLiteral("Veltara");
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\npwd > \"$(dirname \"$0\")/started.tmp\"\n"
                    "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // With the trailing "/", as the programs keep it.
    QString path() const { return QDir(dir_.path()).absolutePath() + QLatin1Char('/'); }
    QString marker() const { return path() + QStringLiteral("started"); }
    bool trainerStarted() const { return QFile::exists(marker()); }
    // The folder the stand-in ran in.
    QString startedIn() const {
        QFile f(marker());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).trimmed();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace veltara::tray::testing
