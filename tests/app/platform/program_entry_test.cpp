// The steps before any window: one copy per user, the data folder, and the
// handler that ends the program on an error nobody caught.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/platform/ProgramEntry.h"
#include "core/files/daily_backup.h"
#include "app/platform/SingleInstance.h"
#include "app/platform/VeltaraApplication.h"

using namespace veltara;
using namespace veltara::app;

namespace {

// Stores each dialog call with its kind as a prefix, so tests can compare the exact sequence.
// confirm always agrees.
struct RecordingDialogs : Dialogs {
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back("info:" + t); }
    void error(const std::string& t) override { shown.push_back("error:" + t); }
    bool confirm(const std::string& t) override {
        shown.push_back("confirm:" + t);
        return true;
    }
};

// Two guards on one lock file: the first start succeeds without dialogs, and the second is refused
// with one information message.
TEST(ProgramEntry, SecondCopyIsRefusedWithItsMessageAndTheFirstKeepsRunning) {
    QTemporaryDir program, overlay, runtime;
    // The lock lives in a temporary runtime folder, so separate tests never contend for the same
    // lock.
    const QString lock = runtime.filePath(QStringLiteral("Veltara.lock"));
    SingleInstance first(lock);
    RecordingDialogs firstDialogs;
    auto started = PrepareStart(program.path() + "/", overlay.path().toStdString(), first, firstDialogs);
    ASSERT_TRUE(started.has_value());
    EXPECT_TRUE(firstDialogs.shown.empty());
    // The data folder was made on the first start.
    EXPECT_TRUE(QDir(QString::fromStdString((started->paths.Data / "record").string())).exists());
    // ...and today's backup of it, once.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Exactly one backup, named by today's date in yyyy-MM-dd form.
    EXPECT_EQ(ListBackups(started->paths.Data), std::vector<std::string>{today.toStdString()});

    SingleInstance second(lock);
    RecordingDialogs secondDialogs;
    // A separate SingleInstance on the same path stands in for a second copy. PrepareStart returns
    // an empty result when it refuses.
    EXPECT_FALSE(PrepareStart(program.path() + "/", overlay.path().toStdString(), second, secondDialogs));
    ASSERT_EQ(secondDialogs.shown.size(), 1u);
    EXPECT_EQ(secondDialogs.shown[0], "info:すでに起動しています");
    // The first copy still holds the guard.
    EXPECT_TRUE(first.acquire());
}

TEST(ProgramEntry, LockLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir runtime;
    const QString lock = runtime.filePath(QStringLiteral("Veltara.lock"));
    // The child process takes the lock and ends through _exit, which skips the QLockFile
    // destructor, so the lock file is left behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile l(lock);
        l.setStaleLockTime(0);
        // Ends without releasing the lock, as a crash would.
        _exit(l.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit code of 0 means the child really held the lock before it ended.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The leftover file proves the next acquire has to take over a stale lock rather than create a
    // new one.
    ASSERT_TRUE(QFile::exists(lock));
    SingleInstance guard(lock);
    EXPECT_TRUE(guard.acquire());
}

TEST(ProgramEntry, UnwritableProgramFolderAndOverlayEndWithTheAccessMessage) {
    // Folders below a plain file can never be created, whoever runs the test.
    QTemporaryDir base, runtime;
    // A plain file used as a parent folder, so any path below it cannot be created.
    const QString blocker = base.filePath(QStringLiteral("plain-file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SingleInstance guard(runtime.filePath(QStringLiteral("Veltara.lock")));
    RecordingDialogs dialogs;
    // The program folder and the overlay both lie under the plain file, so neither can be written.
    EXPECT_FALSE(PrepareStart(blocker + "/program/", (blocker + "/overlay").toStdString(), guard, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The access error is the only dialog. No information message comes before it.
    EXPECT_EQ(dialogs.shown[0], std::string("error:") + kProgramFolderAccessError);
    // A Linux account, not a Windows "restricted account".
    EXPECT_STREQ(kProgramFolderAccessError,
                 "学習記録ファイルへのアクセス時にエラーが発生しました。\r\n\r\n書き込み権限のないアカウントでログインされていませんか？"
                 "\r\n\r\n弊社 HP の FAQ に対処法が記載されていますので、ご確認ください。");
}

// Throws from inside event delivery for User events only. Other events go to QObject as usual.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("record/Record_TT.dat: line 3: not a number");
        return QObject::event(e);
    }
};

TEST(ProgramEntry, AnErrorNoCodeHandlesReachesTheHandlerWithItsText) {
    int argc = 1;
    char name[] = "program_entry_test";
    char* argv[] = {name, nullptr};
    // The application object must exist while the event is sent, so its error handling is in
    // place.
    VeltaraApplication app(argc, argv);
    QStringList reported;
    VeltaraApplication::setUnhandledErrorHandler([&](const QString& m) { reported << m; });
    Throwing target;
    QEvent ev(QEvent::User);
    // The exception thrown inside sendEvent must reach the handler as one call carrying the
    // exception's text, rather than ending the test.
    QCoreApplication::sendEvent(&target, &ev);
    // Clears the handler so that later errors cannot write into reported after it is destroyed.
    VeltaraApplication::setUnhandledErrorHandler({});
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], QStringLiteral("record/Record_TT.dat: line 3: not a number"));
}

}  // namespace
