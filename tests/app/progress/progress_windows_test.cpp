// The status window, the goal simulation in it, the star map and its
// explanation window, driven offscreen over fixture statistics and records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/platform/AppServices.h"
#include "app/progress/AboutZurireForm.h"
#include "app/progress/StatusForm.h"
#include "app/progress/ZurireArt.h"
#include "app/progress/ZurireForm.h"
#include "core/progress/status_text.h"
#include "core/store/settings.h"
#include "core/util/date_time.h"

using namespace veltara;
using namespace veltara::app;

namespace {

// Creates the one QApplication on first use and returns it after that, reusing any instance
// already made. The offscreen platform is forced only when QT_QPA_PLATFORM is unset, so a run can
// still choose a visible platform. argc and argv are static because QApplication keeps referring
// to them for its whole life.
QApplication& app() {
    static int argc = 1;
    static char name[] = "progress_windows_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Stands in for message boxes: each text is recorded in order, errors get an "error:" prefix so
// they can be told apart, and every confirmation is answered yes.
struct RecordingDialogs : Dialogs {
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back("error:" + t); }
    bool confirm(const std::string& t) override {
        shown.push_back(t);
        return true;
    }
};

struct RecordingSound : SoundOutput {
    std::vector<std::string> played;
    void playSound(const std::string& name) override { played.push_back(name); }
    // Lets the tests assert that a sound such as BUTTON or ZURIRE played exactly once.
    int count(const std::string& name) const { return int(std::count(played.begin(), played.end(), name)); }
};

// Pins the clock to the same instant that Today() names, so elapsed-day counts and the
// simulation's start day come out the same on every run.
struct FixedClock : Clock {
    DateTime at{{2026, 12, 16}, 20, 0, 0};
    DateTime now() const override { return at; }
    int64_t elapsedMs() const override { return 0; }
};

// Serial day number used as both today and now in the simulation input, matching FixedClock.
int32_t Today() { return static_cast<int32_t>(DateToSerial(Date{2026, 12, 16})); }

// The open file as the study session would describe it.
struct FileModel {
    // Stored per-file settings; the status window reads them and writes some of them back, such as
    // ShowEveryTime, Norm and the self-report values.
    TUD tud;
    // Holds only the values of the current run (code, title, remaining norm, correct answers,
    // ended flag); snapshot copies these over the settings-derived figures.
    StatisticsInput stats;
    std::vector<WordState> words;
    // Each value the norm slider passed to changeNorm, in order.
    std::vector<int> normChanges;

    // Builds the statistics the form shows: settings-derived figures first, then the run fields,
    // then one count per word level, with level 99 put into its own kLevel99Index slot. For
    // StudiedFile("TT", 3000) this gives 60 words at each of levels 1 to 5, 1 at level 99 and 2699
    // at level 0.
    StatisticsInput snapshot() const {
        StatisticsInput s = StatisticsFromSettings(tud);
        s.code = stats.code;
        s.title = stats.title;
        s.remainingNorm = stats.remainingNorm;
        s.correctThisRun = stats.correctThisRun;
        s.fileEnded = stats.fileEnded;
        for (const WordState& w : words) ++s.levels[size_t(w.level == 99 ? kLevel99Index : w.level)];
        s.wordTotal = int(words.size());
        return s;
    }
    // Simulation input for a goal level. It works on a copy of the word states, so a simulation
    // cannot change f.words.
    GoalSimulationInput simulationInput(int goal, const SimulationParameters& p) const {
        GoalSimulationInput in;
        in.words = words;
        in.today = in.now = Today();
        in.goalLevel = goal;
        in.correctRate = p.correctRate;
        in.dailyQuestions = p.dailyQuestions;
        in.levelUpOnFirst = p.levelUpOnFirst;
        return in;
    }
};

// A TOEIC file of `n` words after a few study days: some words climbed.
FileModel StudiedFile(const std::string& code, int n) {
    // Figures chosen so the lines can be checked by hand. Norm 100 with 20 remaining means 80
    // answered this run, and 60 of them right gives 75 %.
    FileModel f;
    f.tud.Norm = 100;
    f.tud.StudyRuns = 4;
    f.tud.CorrectRate = 70;
    f.tud.TotalAnswered = 400;
    f.tud.NormAchieveRate = 90;
    f.tud.SettingsVersion = 801;
    f.tud.StartDate = "2026/12/10";
    f.tud.ShowEveryTime = 1;
    f.tud.SpecialStar = 7;
    f.tud.Galaxy = 2;
    f.stats.code = code;
    f.stats.title = code == "TT" ? "TOEIC 頻出 3000 語" : "My words";
    f.stats.remainingNorm = 20;  // 80 answered, 60 right
    f.stats.correctThisRun = 60;
    f.words.assign(size_t(n), WordState{});
    // The first tenth of the words climb, cycling through levels 1 to 5. For n = 3000 that is 300
    // words, 60 per level.
    for (int i = 0; i < n / 10; ++i) f.words[size_t(i)].level = 1 + i % 5;
    // The last word is at level 99, so the level-99 row reads 1.
    f.words[size_t(n - 1)].level = 99;
    return f;
}

class ProgressWindowsTest : public ::testing::Test {
protected:
    // app() must run before any widget exists. Each test gets a fresh form wired to the recording
    // doubles, so the message and sound counts start at zero.
    void SetUp() override {
        app();
        services_.dialogs = &dialogs_;
        services_.sound = &sound_;
        services_.clock = &clock_;
        services_.random = &random_;
        form_ = std::make_unique<TStatusForm>(services_);
    }

    // Every closure holds f by reference, so the FileModel must outlive the form's use of the
    // source. The form pulls fresh statistics through snapshot after each change instead of
    // keeping its own copy.
    StatusSource sourceFor(FileModel& f, bool fromFileManager = false) {
        StatusSource s;
        s.snapshot = [&f] {
            StatisticsInput in = f.snapshot();
            in.remainingNorm = f.stats.remainingNorm;
            return in;
        };
        s.settings = &f.tud;
        s.fromFileManager = fromFileManager;
        // Keeps the answered count while the norm changes. From norm 100 with 20 remaining (80
        // answered), a new norm of 150 leaves 70 remaining.
        s.changeNorm = [&f](int v) {
            f.normChanges.push_back(v);
            const NormAndRemaining r = ChangeNormKeepingAnswered(f.tud.Norm, f.stats.remainingNorm, v);
            f.tud.Norm = r.norm;
            f.stats.remainingNorm = r.remaining;
        };
        s.simulationInput = [&f](int goal, const SimulationParameters& p) { return f.simulationInput(goal, p); };
        // One star per word at a position spread by index: x = 1 + (i*37) % 1024 and y = 1 +
        // (i*53) % 768. Word 1, for example, sits at (38, 54), always inside a 1024 by 768 sky.
        s.starRecords = [&f] {
            std::vector<StarRecord> out;
            for (size_t i = 0; i < f.words.size(); ++i)
                out.push_back({int(1 + (i * 37) % 1024), int(1 + (i * 53) % 768), f.words[i].level,
                               f.words[i].askedCount, 0, 0, f.words[i].stage, ""});
            return out;
        };
        // Records which level list a row button asked to open, in click order.
        s.openLevelList = [this](int level) { levelsOpened_.push_back(level); };
        return s;
    }

    template <typename T = QWidget>
    T* child(const char* name) const {
        // A missing widget is reported by name as a non-fatal failure, and null is returned.
        T* w = form_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Looks for a label first, then any button. "<missing>" makes a text comparison fail readably
    // when neither exists.
    QString text(const char* name) const {
        if (auto* l = form_->findChild<QLabel*>(QLatin1String(name))) return l->text();
        if (auto* b = form_->findChild<QAbstractButton*>(QLatin1String(name))) return b->text();
        return QStringLiteral("<missing>");
    }
    // The event is delivered at once. processEvents then runs anything the handler queued before
    // the test asserts.
    void key(QWidget* target, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    }
    // Press and release at the widget's centre, so whatever the form does on click runs before the
    // next assertion.
    void click(QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    void snapshot(QWidget* w, const char* name) const {
        const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
        // Pictures are saved only when VELTARA_TEST_SHOTS names a folder; otherwise this does
        // nothing.
        if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // Runs `inside` once the next modal window is up (exec() blocks the test).
    void whenModal(std::function<void(QWidget*)> inside) {
        // A zero-delay timer set before the call that opens the window fires inside the modal's
        // own event loop, once the window is active. The ASSERT only returns from the lambda, so
        // `inside` is skipped when no modal window is up.
        QTimer::singleShot(0, [inside] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            inside(modal);
        });
    }

    RecordingDialogs dialogs_;
    RecordingSound sound_;
    FixedClock clock_;
    // Fixed seed, so anything the services draw at random repeats between runs.
    SeededRandom random_{5};
    AppServices services_;
    std::unique_ptr<TStatusForm> form_;
    std::vector<int> levelsOpened_;
};

TEST_F(ProgressWindowsTest, StatusWindowShowsTheLinesLevelsAndToeicOfATtFile) {
    FileModel f = StudiedFile("TT", 3000);
    form_->prepare(sourceFor(f));
    form_->show();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral(" 学習進捗状況"));
    EXPECT_EQ(text("sLabel_title"), QStringLiteral("+++ TOEIC 頻出 3000 語 +++"));
    // The file-manager variant of the same file, below, shows one day and one run less.
    EXPECT_EQ(text("sLabel_line1"), QStringLiteral("・学習開始日からの経過日数：　7　日"));
    // Four stored runs, shown here as 5.
    EXPECT_EQ(text("sLabel_line2"), QStringLiteral("・学習回数（起動回数）：　5　回"));
    // 60 right out of 80 answered is 75 %.
    EXPECT_EQ(text("sLabel_line3"), QStringLiteral("・正解率（今回）：　75　％"));
    EXPECT_EQ(text("sLabel_line4"), QStringLiteral("・正解率（トータル）：　70　％"));
    // Norm 100 minus the 20 remaining is 80.
    EXPECT_EQ(text("sLabel_line5"), QStringLiteral("・学習問数（今回）：　80　問"));
    EXPECT_EQ(text("sLabel_line6"), QStringLiteral("・1 日のノルマ：　100　問"));
    EXPECT_EQ(text("sLabel_line7"), QStringLiteral("・ノルマ達成率：　90　％"));
    // 3000 words minus the 300 that climbed and the one at level 99 leaves 2699.
    EXPECT_EQ(text("sSB_0"), QStringLiteral("  Big Dipper ( LV 0 )    2699 個"));
    EXPECT_EQ(text("sSB_1"), QStringLiteral("  Aries ( LV 1 )    60 個"));
    EXPECT_EQ(text("sSB_99"), QStringLiteral("  Southern Cross ( LV 99 )    1 個"));
    // The gauge runs up to the file's word total, and its value is that level's count (60).
    EXPECT_EQ(child<QProgressBar>("sGauge_1")->maximum(), 3000);
    EXPECT_EQ(child<QProgressBar>("sGauge_1")->value(), 60);
    // sum = 60 x (1 + 16 + 81 + 256 + 625) + 8 = 58748; / 41 / 2200 = 0
    EXPECT_TRUE(child<QLabel>("sPanel_TOEIC")->isVisible());
    EXPECT_EQ(text("sPanel_TOEIC"), QStringLiteral("TOEIC 330"));
    EXPECT_EQ(child<QProgressBar>("sGauge_TOEIC")->value(), 330);
    EXPECT_EQ(text("sRadioButton_LV8"), QStringLiteral(" レベル 8 以上の語が 90% 以上（ TOEIC 560 レベル ）"));
    EXPECT_EQ(text("sButton_close"), QStringLiteral("閉じる"));
    EXPECT_FALSE(child<QLabel>("sLabel_complete")->isVisible());
    // Checked because the settings have ShowEveryTime = 1.
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_everytime")->isChecked());
    EXPECT_FALSE(child<QLabel>("sLabel_note1")->isVisible());
    // The self-report notes and the simulation progress box stay hidden for a current settings
    // version with no simulation running.
    EXPECT_FALSE(child<QGroupBox>("sGroupBox_TrialProgress")->isVisible());
    snapshot(form_.get(), "status_tt");

    // The check box writes the setting at once; a level button opens its list.
    child<QCheckBox>("sCheckBox_everytime")->setChecked(false);
    EXPECT_EQ(f.tud.ShowEveryTime, 0);
    child<QPushButton>("sSB_99")->click();
    child<QPushButton>("sSB_3")->click();
    EXPECT_EQ(levelsOpened_, (std::vector<int>{99, 3}));

    // The norm track bar keeps the 80 answered and the line follows.
    child<QSlider>("sTrackBar_norm")->setValue(150);
    EXPECT_EQ(f.normChanges, std::vector<int>{150});
    // 150 minus the 80 already answered leaves 70.
    EXPECT_EQ(f.stats.remainingNorm, 70);
    EXPECT_EQ(text("sLabel_line6"), QStringLiteral("・1 日のノルマ：　150　問"));
    EXPECT_EQ(text("sLabel_line5"), QStringLiteral("・学習問数（今回）：　80　問"));

    // Escape closes, with the button sound once.
    key(form_.get(), Qt::Key_Escape);
    EXPECT_FALSE(form_->isVisible());
    // Closing with Escape plays the button sound once.
    EXPECT_EQ(sound_.count("BUTTON"), 1);
}

TEST_F(ProgressWindowsTest, UserFileHasNoToeicAndTheFileManagerVariantHidesTheNormBar) {
    // A "U1" code is not a TOEIC file, so both TOEIC widgets stay hidden and the goal labels carry
    // no TOEIC level.
    FileModel f = StudiedFile("U1", 400);
    f.stats.fileEnded = true;  // today's study complete
    form_->prepare(sourceFor(f));
    form_->show();
    EXPECT_FALSE(child<QLabel>("sPanel_TOEIC")->isVisible());
    EXPECT_FALSE(child<QProgressBar>("sGauge_TOEIC")->isVisible());
    EXPECT_EQ(text("sRadioButton_LV7"), QStringLiteral(" レベル 7 以上の語が 90% 以上"));
    // With fileEnded set, the close button reads 終了 and the completion line appears.
    EXPECT_EQ(text("sButton_close"), QStringLiteral("終了"));
    EXPECT_TRUE(child<QLabel>("sLabel_complete")->isVisible());
    EXPECT_EQ(text("sLabel_complete"), QStringLiteral("≫≫≫　この学習ファイルの本日の学習が完了しました "));
    // The stored rate is 90, but this line shows 88 once today's study of the file is complete.
    EXPECT_EQ(text("sLabel_line7"), QStringLiteral("・ノルマ達成率：　88　％"));
    snapshot(form_.get(), "status_user_file");
    click(child<QPushButton>("sButton_close"));
    EXPECT_FALSE(form_->isVisible());

    f.stats.fileEnded = false;
    // The same form is prepared again, now as opened from the file manager, which hides the norm
    // slider and the every-time check box.
    form_->prepare(sourceFor(f, true));
    form_->show();
    EXPECT_FALSE(child<QSlider>("sTrackBar_norm")->isVisible());
    EXPECT_FALSE(child<QCheckBox>("sCheckBox_everytime")->isVisible());
    EXPECT_EQ(text("sLabel_line1"), QStringLiteral("・学習開始日からの経過日数：　6　日"));
    EXPECT_EQ(text("sLabel_line2"), QStringLiteral("・学習回数（起動回数）：　4　回"));
    // The click lands on the form itself, not on a button, and still closes it.
    click(form_.get());  // a click on the background closes
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(ProgressWindowsTest, SelfReportMustBeCompletedBeforeClosingOrSimulating) {
    FileModel f = StudiedFile("TT", 3000);
    // An old settings version turns on the three red self-report notes. Closing and simulating are
    // refused until all three values have been entered.
    f.tud.SettingsVersion = 40;
    form_->prepare(sourceFor(f));
    form_->show();
    for (const char* note : {"sLabel_note1", "sLabel_note2", "sLabel_note3"}) {
        EXPECT_TRUE(child<QLabel>(note)->isVisible()) << note;
        EXPECT_EQ(text(note), QStringLiteral("※旧バージョンからご利用の方は自己申請"));
    }
    // Refused: the window stays open and one message asks to finish the self-report.
    key(form_.get(), Qt::Key_Escape);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"自己申請を完了させてください"});
    child<QRadioButton>("sRadioButton_LV6")->setChecked(true);
    form_->sButton_TrialClick();
    EXPECT_EQ(dialogs_.shown.back(), "古いバージョンからご使用の方は、まず赤字の項目を自己申請してください");
    // The goal is chosen, but the simulation is refused with a second message and no worker is
    // started.
    EXPECT_FALSE(form_->simulationRunning());

    child<QSlider>("sTrackBar_StudiedDays")->setValue(30);
    child<QSlider>("sTrackBar_CorrectRate")->setValue(65);
    // While self-reporting, the correct-rate line drops its run and total labels.
    EXPECT_EQ(text("sLabel_line4"), QStringLiteral("・正解率：　65　％"));
    // Two of the three sliders have been moved, so the notes still show.
    EXPECT_TRUE(child<QLabel>("sLabel_note3")->isVisible());
    child<QSlider>("sTrackBar_NormAchieveRate")->setValue(80);
    // Each self-report slider writes straight into the settings record.
    EXPECT_EQ(f.tud.StudyRuns, 30);
    EXPECT_EQ(f.tud.CorrectRate, 65);
    EXPECT_EQ(f.tud.NormAchieveRate, 80);
    // 30 reported runs are shown as 31, one more, as with the stored 4 shown as 5 above.
    EXPECT_EQ(text("sLabel_line2"), QStringLiteral("・学習回数（起動回数）：　31　回"));
    key(form_.get(), Qt::Key_Escape);
    EXPECT_FALSE(form_->isVisible());
    // Closing now succeeds and adds no message to the two already shown.
    EXPECT_EQ(dialogs_.shown.size(), 2u);
}

TEST_F(ProgressWindowsTest, SimulationRefusalsReachTheLearner) {
    struct Case {
        int studyRuns, achieve, goal;
        const char* message;
    };
    // Each case hits one refusal. Goal 0 selects no radio button. Two study runs are fewer than
    // the 3 days required. Norm 100 at 29 % is 29 questions a day, under the 30 required.
    const Case cases[] = {
        {5, 90, 0, "目標を選択してください"},  // first: nothing chosen yet
        {2, 90, 8, "まだ学習記録が少ないので予測できません。少なくとも 3 日間の学習記録が必要です。"},
        {5, 29, 8,
         "1 日の平均ノルマ処理数の実績が少なすぎるので、目標達成までに時間がかかりすぎます。\r\n\r\n"
         "少なくとも実績が 30 問以上となるようにノルマ設定をしてください。"},
    };
    for (const Case& c : cases) {
        FileModel f = StudiedFile("TT", 300);
        f.tud.StudyRuns = c.studyRuns;
        f.tud.NormAchieveRate = c.achieve;
        form_->prepare(sourceFor(f));
        // Builds the radio name from the goal, for example "sRadioButton_LV8".
        if (c.goal) child<QRadioButton>(("sRadioButton_LV" + std::to_string(c.goal)).c_str())->setChecked(true);
        // Cleared after prepare, so only the message from this click is compared.
        dialogs_.shown.clear();
        form_->sButton_TrialClick();
        EXPECT_EQ(dialogs_.shown, std::vector<std::string>{c.message});
        EXPECT_FALSE(form_->simulationRunning());
        // A refusal leaves the star map button usable, unlike a running simulation.
        EXPECT_TRUE(child<QPushButton>("sBB_Zurire")->isEnabled());
    }
}

TEST_F(ProgressWindowsTest, AbortedSimulationRestoresTheLevelRowsWithoutAMessage) {
    FileModel f = StudiedFile("TT", 3000);
    form_->prepare(sourceFor(f));
    form_->show();
    const QString realLevel0 = text("sSB_0");
    std::promise<void> reached, release;
    std::shared_future<void> released = release.get_future().share();
    // The hook runs on the simulation worker after each simulated day. At day 3 it tells the test
    // it got there and then blocks, so the test can look at the window mid-run without racing the
    // worker.
    form_->setDayHook([&reached, released](int day) {
        if (day == 3) {
            reached.set_value();
            released.wait();
        }
    });
    child<QRadioButton>("sRadioButton_LV10")->setChecked(true);
    form_->sButton_TrialClick();
    ASSERT_TRUE(form_->simulationRunning());
    reached.get_future().wait();  // the worker holds at the end of day 3
    // The worker posts each finished day to the GUI thread; these queued reports only reach the
    // labels here.
    QApplication::processEvents();  // days 0 to 2 arrive
    EXPECT_EQ(text("sLabel_trial1"), QStringLiteral("[ 正解率 ]　71 ％　　※正解率の実績から決定"));  // (75 + 70 x 4) / 5
    // Norm 100 at a 90 % achievement rate gives 90 a day.
    EXPECT_EQ(text("sLabel_trial2"), QStringLiteral("[ 1 日のノルマ ]　90 問　　※ノルマ設定値と達成率から算定"));
    EXPECT_EQ(text("sLabel_trial3"), QStringLiteral("[ 初出題で正解時のレベル上昇 ]　2　　※ユーザー設定値"));
    // Days 0 to 2 have been shown, so the line reads day 2.
    EXPECT_EQ(text("sLabel_trial4"), QStringLiteral(" ⇒  2 日目"));
    EXPECT_NE(text("sSB_0"), realLevel0) << "the rows follow the simulated days";
    // During a run the star map is disabled and the abort button takes the place of the start
    // button.
    EXPECT_FALSE(child<QPushButton>("sBB_Zurire")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("sButton_TrialAbort")->isVisible());
    EXPECT_FALSE(child<QPushButton>("sButton_Trial")->isVisible());
    snapshot(form_.get(), "status_simulating");
    key(form_.get(), Qt::Key_Escape);  // no closing while it runs
    EXPECT_TRUE(form_->isVisible());

    // Abort is pressed while the worker is still held, then it is released, so it stops after day
    // 3 instead of running to the goal.
    child<QPushButton>("sButton_TrialAbort")->click();
    release.set_value();
    form_->waitForSimulationThread();
    form_->Timer_TrialFinishTimer();  // the end has not been reported yet: it waits
    EXPECT_TRUE(child<QGroupBox>("sGroupBox_TrialProgress")->isVisible());
    // Delivers the worker's queued end report. Only after that does the finish timer restore the
    // real rows.
    QApplication::processEvents();
    EXPECT_FALSE(form_->simulationRunning());
    form_->Timer_TrialFinishTimer();
    EXPECT_EQ(text("sSB_0"), realLevel0);
    EXPECT_FALSE(child<QGroupBox>("sGroupBox_TrialProgress")->isVisible());
    EXPECT_TRUE(child<QPushButton>("sBB_Zurire")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("sButton_Trial")->isVisible());
    // An aborted run shows no message, whether a result or a refusal.
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(f.words, StudiedFile("TT", 3000).words) << "the real records are untouched";
}

TEST_F(ProgressWindowsTest, FinishedSimulationReportsTheCoresDayCount) {
    FileModel f = StudiedFile("IT", 600);
    f.tud.NormAchieveRate = 100;
    // All 600 words new at level 0, so the result depends only on the parameters and the seed.
    f.words.assign(600, WordState{});  // a file of new words: every record as the engine keeps it
    form_->prepare(sourceFor(f));
    form_->show();
    child<QRadioButton>("sRadioButton_LV6")->setChecked(true);
    form_->sButton_TrialClick();
    form_->waitForSimulationThread();
    QApplication::processEvents();

    // Runs the core simulation again with the seed the form used. The same inputs must produce the
    // same messages and day count as the form reported.
    SeededRandom random(form_->simulationSeed());
    const SimulationCheck check = CheckGoalSimulation(f.snapshot(), 6, false);
    ASSERT_TRUE(check.parameters.has_value());
    const GoalSimulationResult expected = RunGoalSimulation(f.simulationInput(6, *check.parameters), random);
    ASSERT_FALSE(expected.reachedDayLimit);
    // Guards the comparison: a run that hit the day limit, or one that is very short, would prove
    // little.
    EXPECT_GT(expected.days, 10);
    EXPECT_EQ(dialogs_.shown, expected.messages);
    EXPECT_EQ(dialogs_.shown.back(), "シミュレーションが完了しました。\r\n\r\nこれまでと同じペースで学習された場合、目標達成までに約 " +
                                         std::to_string(expected.days) + " 日かかります。");
    EXPECT_EQ(text("sLabel_trial4"), QString::fromStdString(SimulationDayLine(expected.days)));
    if (!qgetenv("VELTARA_TEST_SHOTS").isEmpty()) {
        // Only for the picture: shows the final message as a real box so it can be saved.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Veltara"), QString::fromStdString(dialogs_.shown.back()));
        box.show();
        snapshot(&box, "simulation_complete_message");
    }
    EXPECT_TRUE(child<QPushButton>("sButton_Trial")->isVisible());
    form_->Timer_TrialFinishTimer();
    EXPECT_FALSE(child<QGroupBox>("sGroupBox_TrialProgress")->isVisible());
    // After the finish timer the rows show the real counts again: all 600 words at level 0.
    EXPECT_EQ(text("sSB_0"), QStringLiteral("  Big Dipper ( LV 0 )    600 個"));
}

TEST_F(ProgressWindowsTest, ZurireOpensFromTheBigButtonAndClosesByEscapeAndByClick) {
    FileModel f = StudiedFile("TT", 300);
    // A sky where nothing has climbed yet.
    for (WordState& w : f.words) w.level = 0;
    form_->prepare(sourceFor(f));
    form_->show();
    bool checked = false;
    // Set up before the click, because the star map opens modally and the click does not return
    // until it closes.
    whenModal([&](QWidget* modal) {
        auto* z = qobject_cast<TZurireForm*>(modal);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->windowTitle(), QStringLiteral(" Zurire"));
        EXPECT_EQ(z->size(), QSize(1024, 768));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(z->findChild<QLabel*>(QStringLiteral("Image_sp%1").arg(i))->isVisible(), i == 7) << i;
        // The label seen on a fresh sky; after 200 simulated days it is hidden.
        EXPECT_TRUE(z->findChild<QLabel*>(QStringLiteral("sLabel1"))->isVisible());
        EXPECT_FALSE(z->findChild<QLabel*>(QStringLiteral("Image_gal2"))->isVisible());
        snapshot(z, "zurire_fresh");
        checked = true;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(z, &esc);
    });
    click(child<QPushButton>("sBB_Zurire"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(form_->zurireForm()->isVisible());
    // Opening plays ZURIRE once, and closing with Escape plays BUTTON once.
    EXPECT_EQ(sound_.count("ZURIRE"), 1);
    EXPECT_EQ(sound_.count("BUTTON"), 1);

    // The sky of a file after 200 simulated days; a click on the sky closes it.
    const SampleSky later = SimulateSampleSky(3000, 75, 200, 100, Today(), 3);
    // A second star map made directly, not through the status window, so it is shown without
    // blocking.
    TZurireForm zurire(services_);
    zurire.prepare({later.words, 3000, 7, 2, later.now, false}, QPoint(0, 0));
    zurire.show();
    // After 200 days more than 300 words have left stage 1, and special picture 0 shows instead of
    // 7.
    EXPECT_GT(zurire.sky().wordsOutOfStage1, 300);
    EXPECT_TRUE(zurire.findChild<QLabel*>(QStringLiteral("Image_sp0"))->isVisible());
    EXPECT_FALSE(zurire.findChild<QLabel*>(QStringLiteral("sLabel1"))->isVisible());
    snapshot(&zurire, "zurire_200_days");
    click(zurire.findChild<QLabel*>(QStringLiteral("Image_zurire")));
    EXPECT_FALSE(zurire.isVisible());
    // The click on the sky adds the second button sound.
    EXPECT_EQ(sound_.count("BUTTON"), 2);
}

TEST_F(ProgressWindowsTest, AboutZurireShowsRealSamplesAndComesBack) {
    TAboutZurireForm about(services_);
    // The sample picture takes the size and position of the rectangle this callback returns, as
    // the checks after the sample click show.
    about.setPlacement([] { return QRect(100, 50, 1024, 768); }, [] { return false; });
    EXPECT_TRUE(TAboutZurireForm::explanationText().contains(
        QStringLiteral("・ Stage 2 以上の語が 1000 個を超えると大きな銀河が出現する　※ 7 種類")));
    about.show();
    // The explanation window's size before any sample is opened.
    EXPECT_EQ(about.size(), QSize(660, 490));
    snapshot(&about, "about_zurire");
    about.findChild<QPushButton*>(QStringLiteral("sButton_sample4"))->click();
    QLabel* picture = about.findChild<QLabel*>(QStringLiteral("Image_sample4"));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(about.size(), QSize(1024, 768));
    EXPECT_EQ(about.pos(), QPoint(100, 50));
    EXPECT_FALSE(about.findChild<QPushButton*>(QStringLiteral("sButton_OK"))->isVisible());
    // A real sky: many lit stars, more after 700 days than after 90.
    auto lit = [](const QPixmap& pm) {
        const QImage img = pm.toImage();
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) n += qGray(img.pixel(x, y)) > 40;
        return n;
    };
    EXPECT_GT(lit(about.sample(3)), lit(about.sample(0)));
    EXPECT_GT(lit(about.sample(0)), 50);
    snapshot(&about, "about_zurire_sample_700");
    // A click on the sample picture returns to the explanation. The window comes back at 666 by
    // 522, not at its first 660 by 490.
    click(picture);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(about.size(), QSize(666, 522));
    EXPECT_TRUE(about.findChild<QPushButton*>(QStringLiteral("sButton_OK"))->isVisible());
    about.findChild<QPushButton*>(QStringLiteral("sButton_OK"))->click();
    EXPECT_FALSE(about.isVisible());
    // Only the OK button played a sound; opening and closing a sample played none.
    EXPECT_EQ(sound_.count("BUTTON"), 1);
}

TEST_F(ProgressWindowsTest, StarAndGalaxyPicturesGlowOnTransparentGround) {
    // Seven 256-pixel galaxies fit across the lower row. The ten stars sit in the 100-pixel top
    // row, 100 pixels apart.
    QImage sheet(7 * 256, 256 + 100, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    // Indices 0 to 9 are star pictures 0 to 9, and 10 to 16 are galaxy pictures 0 to 6.
    for (int i = 0; i < 17; ++i) {
        const bool galaxy = i >= 10;
        const QImage img = galaxy ? ZurireArt::drawGalaxy(i - 10) : ZurireArt::drawStar(i);
        ASSERT_TRUE(img.hasAlphaChannel());
        // Transparent corners mean the glow fades into the sky instead of showing a square edge.
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << i;
        EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0) << i;
        int brightest = 0;  // in the middle quarter of the picture
        // Scans from 3/8 to 5/8 of the width and height. For a 256-pixel galaxy that is pixels 96
        // to 159.
        for (int y = img.height() * 3 / 8; y < img.height() * 5 / 8; ++y)
            for (int x = img.width() * 3 / 8; x < img.width() * 5 / 8; ++x) brightest = std::max(brightest, qGray(img.pixel(x, y)));
        EXPECT_GT(brightest, 120) << "light in the middle " << i;
        // Not one plain disc: the picture has many different colours.
        QSet<QRgb> colours;
        // Samples every third pixel; more than 20 distinct colours rules out one flat disc.
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << i;
        if (galaxy) {
            EXPECT_EQ(img.size(), QSize(256, 256));
        }
        p.drawImage(galaxy ? QPoint((i - 10) * 256, 100) : QPoint(i * 100, 0), img);
    }
    p.end();
    const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
    // The contact sheet is saved only when VELTARA_TEST_SHOTS is set.
    if (!dir.isEmpty()) sheet.save(QString::fromLocal8Bit(dir) + "/zurire_pictures.png");
}

}  // namespace
