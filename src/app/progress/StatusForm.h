#pragma once
// " 学習進捗状況": the open learning file's statistics, its level rows, the
// TOEIC estimate, the norm track bar, the old-version self-report, the goal
// simulation and the way to the star map.
//
// The window holds no statistics of its own: it asks its StatusSource for a
// fresh snapshot whenever it paints, and writes the learner's changes (norm,
// self-report, the check box) straight into the file's settings, which are
// saved with the next settings save.
//
// The goal simulation runs the core's simulation on a copy of the records on
// a worker thread; the window stays responsive, the day line and the level
// rows follow the simulated days, and "中止する" stops it between two
// questions. The learner's real records are never touched, so nothing needs
// restoring even if the program is killed during a run.
#include <QDialog>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "app/platform/AppServices.h"
#include "core/progress/goal_simulation.h"
#include "core/progress/statistics.h"
#include "core/progress/star_map.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace veltara {
struct TUD;
}

namespace veltara::app {

class TZurireForm;

// What the status window shows and where its actions go. The study window
// fills it from its session; the file manager fills it for the file it
// loaded (fromFileManager, no norm track bar, no run of today).
struct StatusSource {
    std::function<StatisticsInput()> snapshot;
    TUD* settings = nullptr;  // statistics, ShowEveryTime, SettingsVersion, SpecialStar, Galaxy
    bool fromFileManager = false;
    // The norm track bar (the study window keeps the answered count).
    std::function<void(int newNorm)> changeNorm;
    // A copy of the records for the goal simulation.
    std::function<GoalSimulationInput(int goalLevel, const SimulationParameters&)> simulationInput;
    // The words-by-level list of a level (0..12, 99).
    std::function<void(int level)> openLevelList;
    // The records the star map draws.
    std::function<std::vector<StarRecord>()> starRecords;
    // Where the window centres and the star map's top-left corner.
    std::function<QRect()> studyWindow;
    // Whether the character is shown now (it is parked under the star map).
    std::function<bool()> characterShown;
};

class TStatusForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatusForm(AppServices& services, QWidget* parent = nullptr);
    ~TStatusForm() override;

    // Opens the window modally for this source (FormShow, then exec).
    int open(StatusSource source);
    // FormShow without exec (tests and screenshots show the window themselves).
    void prepare(StatusSource source);

    // Published handlers.
    void sButton_closeClick();
    void sSB_Click(int level);
    void sBB_ZurireClick();
    void sButton_TrialClick();
    void sButton_TrialAbortClick();
    void Timer_TrialFinishTimer();

    bool simulationRunning() const { return simulating_; }
    // Blocks until the worker thread has ended (its last report still queued).
    void waitForSimulationThread();
    // The seed of the last run's answer draws (to repeat a run in tests).
    uint64_t simulationSeed() const { return seed_; }
    // Called on the worker thread at each simulated day end (tests hold a
    // run there to look at it).
    void setDayHook(std::function<void(int day)> hook) { dayHook_ = std::move(hook); }
    TZurireForm* zurireForm() const { return zurireForm_; }

protected:
    void reject() override;
    void done(int result) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildLayout();
    void refresh();
    void showLevels(const LevelCounts& levels, int wordTotal);
    void showToeic(const LevelCounts& levels, int wordTotal);
    void showLines();
    void normChanged(int value);
    void selfReportChanged(int which, int value);
    void simulationDay(int day, const LevelCounts& levels);
    void simulationEnded(const GoalSimulationResult& result);
    bool selfReportPending() const;
    int chosenGoal() const;

    AppServices& services_;
    StatusSource source_;
    StatisticsInput stats_;
    bool rateSelfReported_ = false;
    bool filling_ = false;

    // Simulation.
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool simulating_ = false;  // the simulation flag: on until the worker's end is reported
    uint64_t seed_ = 0;
    std::function<void(int)> dayHook_;
    QTimer Timer_TrialFinish;

    TZurireForm* zurireForm_;
    QLabel* sLabel_title;
    std::array<QPushButton*, 14> sSB{};
    std::array<QProgressBar*, 14> sGauge{};
    QGroupBox* sGroupBox_stats;
    std::array<QLabel*, 7> sLabel_line{};
    QSlider* sTrackBar_norm;
    QSlider* sTrackBar_StudiedDays;
    QSlider* sTrackBar_CorrectRate;
    QSlider* sTrackBar_NormAchieveRate;
    std::array<QLabel*, 3> sLabel_note{};
    QLabel* sPanel_TOEIC;
    QProgressBar* sGauge_TOEIC;
    QGroupBox* sGroupBox_Trial;
    std::array<QRadioButton*, 5> sRadioButton_LV{};
    QButtonGroup* goalGroup_;
    QPushButton* sButton_Trial;
    QPushButton* sButton_TrialAbort;
    QGroupBox* sGroupBox_TrialProgress;
    std::array<QLabel*, 4> sLabel_trial{};
    QPushButton* sBB_Zurire;
    QCheckBox* sCheckBox_everytime;
    QLabel* sLabel_complete;
    QPushButton* sButton_close;
};

}  // namespace veltara::app
