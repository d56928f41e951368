// The tray reminder's window without a display's notification area: the menu
// actions, and the desktop notification that replaces the icon, served by a
// stand-in notification server on a private D-Bus bus.
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QThread>
#include <QVariantMap>
#include <cstdlib>
#include <memory>

#include "DesktopNotification.h"
#include "Form1.h"
#include "tray_test_util.h"

namespace veltara::tray {
namespace {
using namespace veltara::tray::testing;

// QApplication keeps argc and argv for its lifetime, so both are static; the instance is made once
// on the heap and never deleted, letting every test share it.
QApplication& app() {
    static int argc = 1;
    static char name[] = "tray_tests";
    static char* argv[] = {name, nullptr};
    static QApplication& a = *new QApplication(argc, argv);  // kept for the process
    return a;
}

// One title due now and one due tomorrow; the '<b>&</b>' in a title tests escaping where the
// server takes markup, and ToolTip is List without its final line break.
TrayReminder dueNowAndLater() {
    TrayReminder r;
    r.Count = 2;
    r.AvailableNow = true;
    r.List = "・動物 <b>&</b>  【出題可能】\n・熟語  【明日】\n";
    r.Balloon = r.List;
    r.ToolTip = "・動物 <b>&</b>  【出題可能】\n・熟語  【明日】";
    return r;
}

// AvailableNow is left unset here, and the last notification case expects nothing to be shown for
// this reminder.
TrayReminder laterOnly() {
    TrayReminder r;
    r.Count = 1;
    r.List = "・熟語  【明日】\n";
    r.ToolTip = "・熟語  【明日】";
    return r;
}

TEST(TrayWindow, MenuStartsTheTrainerFromTheProgramFolderAndEnds) {
    app();
    StandInProgramFolder program;
    TForm1 form(program.path(), dueNowAndLater());
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    const auto actions = form.popupMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("起動"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("終了"));
    // The spy is attached before the trigger, and the count is read right after it, so finished
    // must be emitted during the trigger.
    QSignalSpy finished(&form, &TForm1::finished);
    actions[0]->trigger();
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(waitFor([&] { return program.trainerStarted(); })) << "the stand-in trainer never ran";
    // pwd prints the folder without a trailing slash, so one is appended before comparing with
    // path().
    EXPECT_EQ(program.startedIn() + QLatin1Char('/'), program.path());
    EXPECT_FALSE(form.isVisible()) << "the window is never shown";
}

TEST(TrayWindow, QuitEndsWithoutStartingTheTrainer) {
    app();
    StandInProgramFolder program;
    TForm1 form(program.path(), dueNowAndLater());
    QSignalSpy finished(&form, &TForm1::finished);
    form.popupMenu()->actions()[1]->trigger();
    EXPECT_EQ(finished.count(), 1);
    // A trainer started there would show up within moments.
    EXPECT_FALSE(waitFor([&] { return program.trainerStarted(); }, 300));
}

TEST(TrayWindow, ABalloonClickStartsTheTrainer) {
    app();
    StandInProgramFolder program;
    TForm1 form(program.path(), dueNowAndLater());
    QSignalSpy finished(&form, &TForm1::finished);
    // Emitting the icon's messageClicked acts as a click on its balloon.
    emit form.trayIcon()->messageClicked();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(waitFor([&] { return program.trainerStarted(); }));
}

// A notification server that records what it was asked to show.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationServer(QStringList capabilities) : capabilities_(std::move(capabilities)) {}

    struct Shown {
        QString appName, icon, summary, body;
        QStringList actions;
        uint id = 0;
    };
    std::vector<Shown> shown() {
        QMutexLocker lock(&mutex_);
        return shown_;
    }

public slots:
    QStringList GetCapabilities() { return capabilities_; }
    // The unnamed arguments (the id to replace, the hints and the timeout) are ignored; ids count
    // up from 41, so the first notification gets 41.
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        // Notify runs on the server's thread while shown() is called from the test thread, hence
        // the lock in both.
        QMutexLocker lock(&mutex_);
        shown_.push_back({appName, icon, summary, body, actions, uint(41 + shown_.size())});
        return shown_.back().id;
    }

private:
    QStringList capabilities_;
    QMutex mutex_;
    std::vector<Shown> shown_;
};

// A private session bus with the fake server answering on its own thread
// (calls from the window block the main thread).
class NotificationBus {
public:
    explicit NotificationBus(QStringList capabilities) : server_(std::move(capabilities)) {
        // --print-address=1 makes the daemon write its bus address to standard output, read below
        // as one line.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // On any failure the constructor returns with registered_ still false, which ready()
        // reports.
        if (!daemon_.waitForStarted(10000)) return;
        // Waits until the address line has arrived or the daemon has exited, so readLine does not
        // run before the address is printed.
        waitFor([&] { return daemon_.canReadLine() || daemon_.state() != QProcess::Running; });
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty()) return;
        thread_.start();
        server_.moveToThread(&thread_);
        // The blocking queued call runs the lambda on the server thread and waits for it, so the
        // connection belongs to that thread and registered_ is set before the constructor returns.
        QMetaObject::invokeMethod(
            &server_,
            [this] {
                auto bus = QDBusConnection::connectToBus(address_, QStringLiteral("fake-server"));
                registered_ = bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                              bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server_,
                                                 QDBusConnection::ExportAllSlots);
            },
            Qt::BlockingQueuedConnection);
    }
    ~NotificationBus() {
        // The connection is closed on the thread that opened it before that thread is stopped; the
        // daemon is killed last.
        QMetaObject::invokeMethod(
            &server_, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-server")); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool ready() const { return registered_; }
    QString address() const { return address_; }
    FakeNotificationServer& server() { return server_; }
    // Sends one of the server's signals, as a click or a dismissal would.
    void emitSignal(const QString& name, const QVariantList& args) {
        // The lambda captures name and args by reference, which holds because the blocking call
        // returns only after it has run.
        QMetaObject::invokeMethod(
            &server_,
            [&] {
                auto msg = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), name);
                msg.setArguments(args);
                // Sent on the server's own connection, the one that registered the notifications
                // service name.
                QDBusConnection(QStringLiteral("fake-server")).send(msg);
            },
            Qt::BlockingQueuedConnection);
    }

private:
    QProcess daemon_;
    QThread thread_;
    FakeNotificationServer server_;
    QString address_;
    bool registered_ = false;
};

// A signal the server sends after showing the notification.
struct ServerSignal {
    const char* name;  // "ActionInvoked" or "NotificationClosed"
    bool ownId;        // false: about another client's notification
    QVariant detail;   // the action key, or the closing reason
};

struct NotificationCase {
    const char* name;
    QStringList capabilities;
    TrayReminder reminder;
    // The trailing underscore avoids Qt's signals keyword macro.
    std::vector<ServerSignal> signals_;
    bool shown;
    QString body;
    bool offersLaunch;
    bool startsTrainer;
};

// Each case gets its own bus, so no signal of one case reaches another.
TEST(TrayWindow, WithoutANotificationAreaTheBalloonComesAsANotification) {
    app();
    // Without dbus-daemon no private bus can be started, so the test is skipped rather than
    // failed.
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "these cases need a desktop without a tray";
    const QString plainBody = QStringLiteral("・動物 <b>&</b>  【出題可能】\n・熟語  【明日】");
    // The body expected when the server lists body-markup: <, > and & are replaced by entities.
    const QString escapedBody = QStringLiteral("・動物 &lt;b&gt;&amp;&lt;/b&gt;  【出題可能】\n・熟語  【明日】");
    const QVariant dismissed(uint(2));
    const std::vector<NotificationCase> cases = {
        {"a click on the notification starts the trainer", {"actions", "body"}, dueNowAndLater(),
         {{"ActionInvoked", true, QStringLiteral("default")}}, true, plainBody, true, true},
        {"its 起動 button starts the trainer; markup in titles is escaped", {"actions", "body", "body-markup"},
         dueNowAndLater(), {{"ActionInvoked", true, QStringLiteral("launch")}}, true, escapedBody, true, true},
        {"a click on another program's notification is not ours", {"actions"}, dueNowAndLater(),
         {{"ActionInvoked", false, QStringLiteral("default")}, {"NotificationClosed", true, dismissed}}, true,
         plainBody, true, false},
        {"an unknown action does nothing; dismissing ends the program", {"actions"}, dueNowAndLater(),
         {{"ActionInvoked", true, QStringLiteral("other")}, {"NotificationClosed", true, dismissed}}, true, plainBody,
         true, false},
        {"a server without actions: shown, then the program ends", {"body"}, dueNowAndLater(), {}, true, plainBody,
         false, false},
        {"nothing due now: no notification, the program ends", {"actions"}, laterOnly(), {}, false, "", false, false},
    };
    // Connection names are process-wide, so each case connects under a new name.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationBus bus(c.capabilities);
        ASSERT_TRUE(bus.ready()) << "the private bus did not start";
        const QString clientName = QStringLiteral("tray-client-%1").arg(++n);
        StandInProgramFolder program;
        {
            // The form lives in its own block so it is destroyed before its client connection is
            // closed below.
            TForm1 form(program.path(), c.reminder);
            form.setTrayWaitMs(0);
            form.setNotificationBus(QDBusConnection::connectToBus(bus.address(), clientName));
            QSignalSpy finished(&form, &TForm1::finished);
            // FormCreate is called directly and the server's record is read right after it, so the
            // notification must be sent during the call.
            form.FormCreate();
            const auto shown = bus.server().shown();
            ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
            if (c.shown) {
                EXPECT_EQ(shown[0].appName, QStringLiteral("Veltara"));
                EXPECT_EQ(shown[0].summary, QStringLiteral("Veltara"));
                EXPECT_EQ(shown[0].body, c.body);
                EXPECT_EQ(shown[0].actions.contains(QStringLiteral("起動")), c.offersLaunch);
            }
            // With the launch offered, the program waits for the answer.
            EXPECT_EQ(finished.count(), c.offersLaunch ? 0 : 1);
            // Signals carry the shown id, or that id plus 100 to stand for another client's
            // notification; only cases that expect a notification have signals, so shown[0]
            // exists.
            for (const auto& sig : c.signals_)
                bus.emitSignal(QString::fromUtf8(sig.name),
                               {sig.ownId ? shown[0].id : shown[0].id + 100, sig.detail});
            EXPECT_TRUE(waitFor([&] { return finished.count() == 1; })) << "the program did not end";
            // A trainer start is awaited up to the default ten seconds; its absence is watched for
            // 300 ms.
            if (c.startsTrainer) EXPECT_TRUE(waitFor([&] { return program.trainerStarted(); }));
            else EXPECT_FALSE(waitFor([&] { return program.trainerStarted(); }, 300));
            // After every signal has been handled, the program has still ended exactly once.
            EXPECT_EQ(finished.count(), 1);
        }
        // Closes this case's client connection before the case's bus is torn down at the end of
        // the iteration.
        QDBusConnection::disconnectFromBus(clientName);
    }
}

}  // namespace
}  // namespace veltara::tray

#include "tray_window_test.moc"
