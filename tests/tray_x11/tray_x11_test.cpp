// The tray reminder under X with a real notification-area host (Debian's
// trayer on Xvfb): the icon is embedded with its tooltip, the balloon and the
// menu show, and "起動" starts the trainer and ends the reminder. Each test
// starts its own X server; without Xvfb or trayer the tests are skipped.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Form1.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/tray/tray_list.h"
#include "tray_test_util.h"

namespace veltara::tray {
namespace {
using namespace veltara::tray::testing;

// Xvfb and trayer for the whole test process, and the application on them.
class TrayHost {
public:
    static TrayHost& instance() {
        static TrayHost& host = *new TrayHost;  // kept for the process, like the application
        return host;
    }
    // Empty when ready; otherwise why the tests cannot run here.
    const QString& problem() const { return problem_; }
    const QString& display() const { return display_; }
    QApplication* app() const { return app_.get(); }

    // Ends the X server and the tray host (the application is kept: it goes
    // with the process).
    void shutdown() {
        for (QProcess* p : {&trayer_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
        }
    }
    static bool started() { return started_; }

    // The whole screen.
    QImage screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

private:
    TrayHost() {
        started_ = true;
        for (const char* tool : {"Xvfb", "trayer"}) {
            if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty()) {
                problem_ = QStringLiteral("%1 is not installed (Debian: xvfb, trayer)").arg(QString::fromUtf8(tool));
                return;
            }
        }
        // timeout bounds their lives should this process die before it ends them.
        xvfb_.start(QStringLiteral("timeout"), {QStringLiteral("600"), QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("640x400x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(10000) || !xvfb_.waitForReadyRead(20000)) {
            problem_ = QStringLiteral("Xvfb did not start");
            return;
        }
        display_ = QStringLiteral(":") + QString::fromUtf8(xvfb_.readLine()).trimmed();
        qputenv("DISPLAY", display_.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // No session bus: the icon goes to the X tray host, not to a D-Bus one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veltara-test-bus");
        trayer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trayer_.start(QStringLiteral("timeout"),
                      {QStringLiteral("600"), QStringLiteral("trayer"), QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                       QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--SetDockType"),
                       QStringLiteral("false"), QStringLiteral("--SetPartialStrut"), QStringLiteral("false"),
                       QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--tint"),
                       QStringLiteral("0xdddddd")});
        if (!trayer_.waitForStarted(10000)) {
            problem_ = QStringLiteral("trayer did not start");
            return;
        }
        static int argc = 1;
        static char name[] = "tray_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        if (!waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000))
            problem_ = QStringLiteral("trayer did not take the notification area");
    }
    ~TrayHost() = default;

    static inline bool started_ = false;
    QProcess xvfb_;
    QProcess trayer_;
    std::unique_ptr<QApplication> app_;
    QString display_;
    QString problem_;
};

class TrayHostEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (TrayHost::started()) TrayHost::instance().shutdown();
    }
};
[[maybe_unused]] ::testing::Environment* const kTrayHostEnvironment =
    ::testing::AddGlobalTestEnvironment(new TrayHostEnvironment);

// With VELTARA_TEST_SHOTS set, pictures go there (for looking, not checking).
void shot(const QImage& image, const char* name) {
    const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
    if (!dir.isEmpty()) image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Whether something is drawn in rect of the screen: more than two colours.
bool drawnAt(const QRect& rect) {
    const QImage image = TrayHost::instance().screen().copy(rect).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size() >= 3;
}

// The notification area: trayer stands at the bottom right and grows to the
// left by one icon.
QRect trayArea() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.right() - 31, screen.bottom() - 31, 32, 32);
}

#define REQUIRE_TRAY_HOST()                                                            \
    do {                                                                               \
        if (!TrayHost::instance().problem().isEmpty())                                 \
            GTEST_SKIP() << TrayHost::instance().problem().toStdString();              \
    } while (0)

Date today() {
    const QDate d = QDate::currentDate();
    return Date{d.year(), d.month(), d.day()};
}

std::string popUpDate(int daysFromToday) {
    return FormatDateText(AddDays(today(), daysFromToday)) + " 9:00:00";
}

// One file due since yesterday and two due later: a balloon and a tooltip.
TrayReminder dueAndTwoLater() {
    TrayEntries entries;
    auto set = [&](int slot, const char* title, int days) {
        entries[size_t(slot)] = {SlotToCode(slot), "ON", "ON", popUpDate(days), title};
    };
    set(6, "TOEIC 頻出単語", -1);
    set(8, "イタリア語 基本単語", 1);
    set(32, "ユーザー 1", 5);
    return BuildTrayReminder(entries, today());
}

TEST(TrayUnderX, IconTooltipBalloonAndMenuThenStartTheTrainer) {
    REQUIRE_TRAY_HOST();
    StandInProgramFolder program;
    QDir().mkpath(program.path() + QStringLiteral("resource/art"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARA_SOURCE_DIR "/data/resource/art/veltara.svg"),
                            program.path() + QStringLiteral("resource/art/veltara.svg")));
    const TrayReminder reminder = dueAndTwoLater();
    ASSERT_TRUE(reminder.AvailableNow);

    TForm1 form(program.path(), reminder);
    QSignalSpy finished(&form, &TForm1::finished);
    form.FormCreate();
    QSystemTrayIcon* icon = form.trayIcon();
    ASSERT_FALSE(drawnAt(trayArea())) << "the tray is empty before";
    ASSERT_TRUE(waitFor([&] { return icon->isVisible() && drawnAt(trayArea()); }, 20000))
        << "the icon was not embedded in the tray";
    const std::string tip = "・TOEIC 頻出単語  【出題可能】\n・イタリア語 基本単語  【明日】\n・ユーザー 1  【" +
                            FormatDateText(AddDays(today(), 5)) + "】";
    EXPECT_EQ(icon->toolTip().toStdString(), tip);

    // The balloon is Qt's own window here.
    QWidget* balloon = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QBalloonTip")) balloon = w;
        return balloon != nullptr && drawnAt(balloon->geometry());
    })) << "no balloon";
    shot(TrayHost::instance().screen(), "tray_balloon");
    const QRect balloonArea = balloon->geometry().intersected(QRect(0, 0, 640, trayArea().top()));
    balloon->hide();
    ASSERT_TRUE(waitFor([&] { return !drawnAt(balloonArea); }));
    // The icon alone, four times its size.
    const QImage tray = TrayHost::instance().screen().copy(trayArea().adjusted(-32, -16, 0, 0));
    shot(tray.scaled(tray.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation), "tray_icon");

    // The menu above the icon, as a right click opens it.
    QMenu* menu = form.popupMenu();
    const QSize menuSize = menu->sizeHint();
    menu->popup(QPoint(trayArea().right() + 1 - menuSize.width(), trayArea().top() - menuSize.height()));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible() && drawnAt(menu->geometry()); }));
    shot(TrayHost::instance().screen(), "tray_menu");
    ASSERT_EQ(menu->actions().size(), 2);
    QAction* start = menu->actions()[0];
    EXPECT_EQ(start->text(), QStringLiteral("起動"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("終了"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(start).center());

    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; })) << "choosing 起動 did not end the reminder";
    ASSERT_TRUE(waitFor([&] { return program.trainerStarted(); })) << "the stand-in trainer never ran";
    EXPECT_EQ(program.startedIn() + QLatin1Char('/'), program.path());
    EXPECT_FALSE(icon->isVisible());
}

// xdotool's answer, trimmed; empty on failure.
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("timeout"), QStringList{QStringLiteral("20"), QStringLiteral("xdotool")} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The visible windows of the program, with their sizes.
std::vector<std::pair<QString, QSize>> programWindows() {
    std::vector<std::pair<QString, QSize>> out;
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                 QStringLiteral("^Veltara_tray$")});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QSize size;
        for (const QString& line : geometry.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("WIDTH="))) size.setWidth(line.mid(6).toInt());
            if (line.startsWith(QStringLiteral("HEIGHT="))) size.setHeight(line.mid(7).toInt());
        }
        out.emplace_back(id, size);
    }
    return out;
}

// The real program, copied into a program folder of its own with a stand-in
// trainer, is driven as a learner would: right click on the icon, "起動".
TEST(TrayUnderX, TheProgramStartsTheTrainerFromItsFolderAndEnds) {
    REQUIRE_TRAY_HOST();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (needed to click the icon)";
    StandInProgramFolder program;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARA_PROGRAM_DIR "/Veltara_tray"),
                            program.path() + QStringLiteral("Veltara_tray")));
    QFile(program.path() + QStringLiteral("Veltara_tray")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QTemporaryDir home;
    // The catalogue where the trainer would locate it: files due only later,
    // so the icon is the program's only window.
    {
        const std::filesystem::path prog = program.path().toStdString();
        const StorePaths paths = LocateDataFolder(ProgramFolder(prog));
        Catalogue c;
        for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
            c.Slot(slot).Code = SlotToCode(slot);
            c.Slot(slot).Title = IsUserSlot(slot) ? DefaultUserTitle(slot - kMakerSlots) : SlotToCode(slot);
        }
        c.Slot(6).OnOff = "ON";
        c.Slot(6).Title = "TOEIC 頻出単語";
        c.Slot(6).PopUpDate = popUpDate(2);
        SaveCatalogue(paths, c);
        SaveUserTitles(paths, c);
    }

    QProcess tray;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    tray.setProcessEnvironment(env);
    tray.setProcessChannelMode(QProcess::ForwardedChannels);
    tray.start(program.path() + QStringLiteral("Veltara_tray"), {});
    ASSERT_TRUE(tray.waitForStarted(10000));

    QString iconWindow;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& [id, size] : programWindows())
                if (size.width() > 0 && size.width() <= 64 && size.height() <= 64) iconWindow = id;
            return !iconWindow.isEmpty();
        },
        20000))
        << "the program's icon never appeared in the tray";
    EXPECT_TRUE(waitFor([] { return drawnAt(trayArea()); })) << "the icon is not drawn";
    // Hovering shows the tooltip; it is drawn, so it is looked at, not read.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), iconWindow, QStringLiteral("8"), QStringLiteral("8")});
    waitFor([&] { return programWindows().size() > 1; }, 3000);
    shot(TrayHost::instance().screen(), "tray_program_tooltip");

    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [id, size] : programWindows())
            if (size.height() > 40) return true;  // the menu
        return false;
    })) << "right click opened no menu";
    shot(TrayHost::instance().screen(), "tray_program_menu");
    // The first entry is "起動".
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});

    ASSERT_TRUE(waitFor([&] { return program.trainerStarted(); }, 20000)) << "the stand-in trainer never ran";
    EXPECT_EQ(program.startedIn() + QLatin1Char('/'), program.path());
    ASSERT_TRUE(waitFor([&] { return tray.state() == QProcess::NotRunning; }, 20000)) << "the program did not end";
    EXPECT_EQ(tray.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tray.exitCode(), 0);
}

}  // namespace
}  // namespace veltara::tray
