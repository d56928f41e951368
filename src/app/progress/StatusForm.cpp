/*
 * Runs the modal progress window: fourteen level rows, the status lines, optional self-report
 * sliders, a TOEIC estimate, the goal simulation and the Zurire button. open calls prepare, which
 * copies the StatusSource and loads the controls while filling_ is set, so slider signals do not
 * write back, and then refresh, which re-reads the snapshot and redraws labels, rows and estimate.
 * Slider changes go to source_ callbacks or straight into the TUD settings, each followed by
 * refresh. The goal simulation runs on worker_, posting each day and its end back to the GUI
 * thread as queued calls; cancel_ is shared with that thread, and closing is refused while a run
 * is active.
 */
#include "app/progress/StatusForm.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <climits>

#include "core/platform/random.h"
#include "app/progress/ZurireArt.h"
#include "app/progress/ZurireForm.h"
#include "core/progress/status_text.h"
#include "core/speech/speech_service.h"
#include "core/store/settings.h"
#include "core/util/date_time.h"

namespace veltara::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QFont pixelFont(int px, bool bold = false) {
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Level of a row: rows 0..12 are the levels, row 13 is level 99.
int levelOfRow(int row) { return row == kLevel99Index ? 99 : row; }

// The day serial of a moment, with the time of day as its fraction.
double momentOf(const DateTime& t) {
    // Example: serial 45000 at 18:00:00 gives 45000 + 64800 / 86400 = 45000.75.
    return static_cast<double>(DateToSerial(t.date)) + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

// The norm slider's left edge; prepare moves it to 350 when the self-report sliders are shown.
constexpr int kNormBarLeft = 330;
constexpr int kNormBarLeftBesideSelfReport = 350;

}  // namespace

TStatusForm::TStatusForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(QString::fromUtf8(kStatusCaption));
    setModal(true);
    // Every child is placed with absolute geometry inside this fixed size.
    setFixedSize(900, 712);
    buildLayout();
    // One star-map window, reused for every Zurire click.
    zurireForm_ = new TZurireForm(services_, this);
    // After an abort or an end, this timer checks every 200 ms whether the worker's end has been
    // handled.
    Timer_TrialFinish.setInterval(200);
    connect(&Timer_TrialFinish, &QTimer::timeout, this, &TStatusForm::Timer_TrialFinishTimer);
}

TStatusForm::~TStatusForm() {
    // The worker reads cancel_ through a pointer, so it is set before joining and the thread never
    // outlives the form.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void TStatusForm::buildLayout() {
    sLabel_title = new QLabel(this);
    sLabel_title->setObjectName(QStringLiteral("sLabel_title"));
    sLabel_title->setFont(pixelFont(17, true));
    sLabel_title->setAlignment(Qt::AlignCenter);
    sLabel_title->setGeometry(10, 6, 880, 26);

    // The fourteen level rows: a constellation button over a thin gauge.
    for (int row = 0; row < 14; ++row) {
        // Rows sit 33 px apart from y = 40: row 13 is at y = 469, its gauge 25 px below.
        const int y = 40 + row * 33;
        auto* b = new QPushButton(this);
        // Object names use the level, so row 13's button is sSB_99.
        b->setObjectName(QStringLiteral("sSB_%1").arg(levelOfRow(row)));
        b->setFont(pixelFont(13));
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        b->setGeometry(16, y, 280, 24);
        connect(b, &QPushButton::clicked, this, [this, row] { sSB_Click(levelOfRow(row)); });
        sSB[size_t(row)] = b;
        auto* g = new QProgressBar(this);
        g->setObjectName(QStringLiteral("sGauge_%1").arg(levelOfRow(row)));
        g->setTextVisible(false);
        g->setGeometry(16, y + 25, 280, 5);
        sGauge[size_t(row)] = g;
    }

    sGroupBox_stats = new QGroupBox(this);
    sGroupBox_stats->setObjectName(QStringLiteral("sGroupBox_stats"));
    sGroupBox_stats->setGeometry(312, 38, 574, 250);
    // Lines are 33 px apart, the same step the sliders use, so a slider for line n sits to the
    // right of that line.
    for (int i = 0; i < kStatusLineCount; ++i) {
        auto* l = new QLabel(sGroupBox_stats);
        l->setObjectName(QStringLiteral("sLabel_line%1").arg(i + 1));
        l->setFont(pixelFont(14));
        l->setGeometry(12, 12 + i * 33, 310, 22);
        sLabel_line[size_t(i)] = l;
    }
    // row is a status-line index, giving the slider the y of that line inside the group box.
    auto slider = [&](const char* name, int lo, int hi, int row) {
        auto* s = new QSlider(Qt::Horizontal, sGroupBox_stats);
        s->setObjectName(QLatin1String(name));
        s->setRange(lo, hi);
        s->setGeometry(kNormBarLeft, 12 + row * 33, 160, 20);
        return s;
    };
    sTrackBar_norm = slider("sTrackBar_norm", kNormMinimum, kNormMaximum, kNormLine);
    sTrackBar_StudiedDays = slider("sTrackBar_StudiedDays", 1, 999, kStudyRunsLine);
    sTrackBar_CorrectRate = slider("sTrackBar_CorrectRate", 20, 80, kTotalRateLine);
    sTrackBar_NormAchieveRate = slider("sTrackBar_NormAchieveRate", 10, 100, kAchieveLine);
    connect(sTrackBar_norm, &QSlider::valueChanged, this, &TStatusForm::normChanged);
    const std::array<QSlider*, 3> reports{sTrackBar_StudiedDays, sTrackBar_CorrectRate, sTrackBar_NormAchieveRate};
    const std::array<int, 3> rows{kStudyRunsLine, kTotalRateLine, kAchieveLine};
    for (int i = 0; i < 3; ++i) {
        // i is passed as which: 0 study runs, 1 correct rate, 2 norm achievement rate.
        connect(reports[size_t(i)], &QSlider::valueChanged, this, [this, i](int v) { selfReportChanged(i, v); });
        auto* note = new QLabel(QString::fromUtf8(kSelfReportNote), sGroupBox_stats);
        note->setObjectName(QStringLiteral("sLabel_note%1").arg(i + 1));
        note->setFont(pixelFont(11));
        note->setStyleSheet(QStringLiteral("color: #d01010;"));
        // A red note 19 px under each self-report line; moving its slider hides it, and any still
        // showing blocks closing and the simulation (selfReportPending).
        note->setGeometry(kNormBarLeft - 2, 12 + rows[size_t(i)] * 33 + 19, 240, 14);
        sLabel_note[size_t(i)] = note;
    }

    sPanel_TOEIC = new QLabel(this);
    sPanel_TOEIC->setObjectName(QStringLiteral("sPanel_TOEIC"));
    sPanel_TOEIC->setFont(pixelFont(22, true));
    sPanel_TOEIC->setAlignment(Qt::AlignCenter);
    sPanel_TOEIC->setFrameShape(QFrame::StyledPanel);
    sPanel_TOEIC->setToolTip(QString::fromUtf8(kToeicHint));
    sPanel_TOEIC->setGeometry(312, 298, 190, 40);
    sGauge_TOEIC = new QProgressBar(this);
    sGauge_TOEIC->setObjectName(QStringLiteral("sGauge_TOEIC"));
    // The score is set directly, so the bar fills at 860.
    sGauge_TOEIC->setRange(0, 860);
    sGauge_TOEIC->setTextVisible(false);
    sGauge_TOEIC->setToolTip(QString::fromUtf8(kToeicHint));
    sGauge_TOEIC->setGeometry(514, 311, 372, 14);

    sGroupBox_Trial = new QGroupBox(QStringLiteral(" 目標達成までの日数をシミュレート"), this);
    sGroupBox_Trial->setObjectName(QStringLiteral("sGroupBox_Trial"));
    sGroupBox_Trial->setGeometry(312, 348, 574, 158);
    goalGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(sGroupBox_Trial);
        r->setObjectName(QStringLiteral("sRadioButton_LV%1").arg(6 + i));
        r->setFont(pixelFont(13));
        r->setGeometry(12, 24 + i * 26, 400, 22);
        // Button ids are the goal levels 6..10, read back by chosenGoal.
        goalGroup_->addButton(r, 6 + i);
        sRadioButton_LV[size_t(i)] = r;
    }
    sButton_Trial = new QPushButton(QStringLiteral("シミュレーション"), sGroupBox_Trial);
    sButton_Trial->setObjectName(QStringLiteral("sButton_Trial"));
    sButton_Trial->setGeometry(424, 60, 138, 40);
    connect(sButton_Trial, &QPushButton::clicked, this, &TStatusForm::sButton_TrialClick);
    sButton_TrialAbort = new QPushButton(QStringLiteral("中止する"), sGroupBox_Trial);
    sButton_TrialAbort->setObjectName(QStringLiteral("sButton_TrialAbort"));
    // Shares the Trial button's geometry; only one of the two is shown at a time.
    sButton_TrialAbort->setGeometry(424, 60, 138, 40);
    sButton_TrialAbort->hide();
    connect(sButton_TrialAbort, &QPushButton::clicked, this, &TStatusForm::sButton_TrialAbortClick);

    sGroupBox_TrialProgress = new QGroupBox(QStringLiteral(" シミュレート中です・・・"), this);
    sGroupBox_TrialProgress->setObjectName(QStringLiteral("sGroupBox_TrialProgress"));
    sGroupBox_TrialProgress->setGeometry(312, 512, 574, 130);
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(sGroupBox_TrialProgress);
        l->setObjectName(QStringLiteral("sLabel_trial%1").arg(i + 1));
        l->setFont(pixelFont(i == 3 ? 18 : 13, i == 3));
        l->setGeometry(14, 22 + i * 24, 546, i == 3 ? 28 : 22);
        sLabel_trial[size_t(i)] = l;
    }
    sGroupBox_TrialProgress->hide();

    sBB_Zurire = new QPushButton(QStringLiteral("Zurire"), this);
    sBB_Zurire->setObjectName(QStringLiteral("sBB_Zurire"));
    sBB_Zurire->setFont(pixelFont(22, true));
    sBB_Zurire->setIcon(QIcon(ZurireArt::star(9)));
    sBB_Zurire->setIconSize(QSize(56, 56));
    sBB_Zurire->setAccessibleName(QStringLiteral("Zurire の星空を見る"));
    sBB_Zurire->setGeometry(16, 512, 280, 80);
    connect(sBB_Zurire, &QPushButton::clicked, this, &TStatusForm::sBB_ZurireClick);

    sCheckBox_everytime = new QCheckBox(QString::fromUtf8(kShowEveryTimeCaption), this);
    sCheckBox_everytime->setObjectName(QStringLiteral("sCheckBox_everytime"));
    sCheckBox_everytime->setFont(pixelFont(13));
    sCheckBox_everytime->setGeometry(16, 606, 290, 24);
    connect(sCheckBox_everytime, &QCheckBox::toggled, this, [this](bool on) {
        // Skipped while prepare loads the box, so only the user's toggles are written, stored as 1
        // or 0.
        if (!filling_ && source_.settings) source_.settings->ShowEveryTime = on ? 1 : 0;
    });

    sLabel_complete = new QLabel(QString::fromUtf8(kTodayCompleteLabel), this);
    sLabel_complete->setObjectName(QStringLiteral("sLabel_complete"));
    sLabel_complete->setFont(pixelFont(15, true));
    sLabel_complete->setStyleSheet(QStringLiteral("color: #1060c0;"));
    sLabel_complete->setGeometry(16, 660, 600, 30);

    sButton_close = new QPushButton(this);
    sButton_close->setObjectName(QStringLiteral("sButton_close"));
    sButton_close->setGeometry(756, 656, 130, 40);
    connect(sButton_close, &QPushButton::clicked, this, &TStatusForm::sButton_closeClick);
}

int TStatusForm::open(StatusSource source) {
    prepare(std::move(source));
    return exec();
}

void TStatusForm::prepare(StatusSource source) {
    source_ = std::move(source);
    rateSelfReported_ = false;
    // Until cleared, setValue on the sliders cannot reach changeNorm or write self-report values
    // into the TUD.
    filling_ = true;
    // FormShow.
    sButton_TrialAbort->hide();
    sButton_Trial->show();
    if (source_.studyWindow) {
        const QRect study = source_.studyWindow();
        if (study.isValid()) move(study.center() - QPoint(width() / 2, height() / 2));
    }
    // Opened from the file manager, the norm slider and the every-time box are hidden.
    sTrackBar_norm->setVisible(!source_.fromFileManager);
    sCheckBox_everytime->setVisible(!source_.fromFileManager);
    if (source_.settings) sCheckBox_everytime->setChecked(source_.settings->ShowEveryTime == 1);
    // Without a snapshot callback the statistics are default-constructed.
    stats_ = source_.snapshot ? source_.snapshot() : StatisticsInput{};
    const bool selfReport = SelfReportDue(stats_.settingsVersion);
    // These sliders and notes show only when SelfReportDue says the settings version calls for
    // them.
    for (QSlider* s : {sTrackBar_StudiedDays, sTrackBar_CorrectRate, sTrackBar_NormAchieveRate}) s->setVisible(selfReport);
    for (QLabel* n : sLabel_note) n->setVisible(selfReport);
    sTrackBar_norm->move(selfReport ? kNormBarLeftBesideSelfReport : kNormBarLeft, sTrackBar_norm->y());
    sTrackBar_StudiedDays->setValue(stats_.studyRuns);
    sTrackBar_CorrectRate->setValue(stats_.correctRate);
    sTrackBar_NormAchieveRate->setValue(stats_.normAchieveRate);
    // A QSlider clamps to its range, so a stored norm above kNormMaximum displays as the maximum.
    sTrackBar_norm->setValue(stats_.norm);
    const auto goals = GoalTexts(stats_.code);
    for (size_t i = 0; i < goals.size(); ++i) sRadioButton_LV[i]->setText(qs(goals[i]));
    filling_ = false;
    // Called after filling_ is cleared; it re-reads the snapshot, which may differ from the one
    // just loaded.
    refresh();
}

void TStatusForm::refresh() {
    if (source_.snapshot) stats_ = source_.snapshot();
    sLabel_title->setText(qs(StatusTitle(stats_.title)));
    // The complete label and the close caption follow fileEnded, except when opened from the file
    // manager.
    sLabel_complete->setVisible(stats_.fileEnded && !source_.fromFileManager);
    sButton_close->setText(qs(CloseButtonCaption(stats_.fileEnded && !source_.fromFileManager)));
    showLines();
    showLevels(stats_.levels, stats_.wordTotal);
    showToeic(stats_.levels, stats_.wordTotal);
}

void TStatusForm::showLines() {
    // Today as an integer day serial, compared by StatusLines with the dates in the statistics.
    const int today = static_cast<int>(DateToSerial(services_.clock->now().date));
    const auto lines = StatusLines(stats_, today, source_.fromFileManager, rateSelfReported_);
    for (size_t i = 0; i < lines.size(); ++i) sLabel_line[i]->setText(qs(lines[i]));
}

void TStatusForm::showLevels(const LevelCounts& levels, int wordTotal) {
    for (int row = 0; row < 14; ++row) {
        const int count = levels[size_t(row)];
        sSB[size_t(row)]->setText(qs(LevelButtonText(row, count)));
        // The range is at least 1 so an empty file still gives a valid range: wordTotal 0 with
        // count 5 sets range 0..1 and value 1, a full bar.
        sGauge[size_t(row)]->setRange(0, std::max(wordTotal, 1));
        sGauge[size_t(row)]->setValue(std::clamp(count, 0, std::max(wordTotal, 1)));
    }
}

void TStatusForm::showToeic(const LevelCounts& levels, int wordTotal) {
    // Also called for each simulated day with that day's levels.
    const bool shown = HasToeicEstimate(stats_.code);
    sPanel_TOEIC->setVisible(shown);
    sGauge_TOEIC->setVisible(shown);
    if (!shown) return;
    const int score = ToeicEstimate(levels, wordTotal);
    sPanel_TOEIC->setText(qs(ToeicText(score)));
    sGauge_TOEIC->setValue(score);
}

void TStatusForm::normChanged(int value) {
    if (filling_ || !source_.changeNorm) return;
    // The callback updates the norm; refresh then reads the changed snapshot.
    source_.changeNorm(value);
    refresh();
}

void TStatusForm::selfReportChanged(int which, int value) {
    if (filling_ || !source_.settings) return;
    TUD& tud = *source_.settings;
    if (which == 0) tud.StudyRuns = value;
    if (which == 1) {
        tud.CorrectRate = value;
        // Passed to StatusLines on every redraw; prepare resets it for each opening.
        rateSelfReported_ = true;
    }
    if (which == 2) tud.NormAchieveRate = value;
    // Hiding the note records that this value has been reported.
    sLabel_note[size_t(which)]->hide();
    refresh();
}

bool TStatusForm::selfReportPending() const {
    // isHidden is true only after an explicit hide, so a note counts as pending even before the
    // window is shown; prepare's setVisible(false) clears it when no report is due.
    for (const QLabel* n : sLabel_note)
        if (!n->isHidden()) return true;
    return false;
}

// checkedId is -1 with no goal chosen, which becomes 0.
int TStatusForm::chosenGoal() const { return std::max(goalGroup_->checkedId(), 0); }

// --- Closing -----------------------------------------------------------------

void TStatusForm::sButton_closeClick() {
    // Pending reports refuse the close with a message; a running simulation refuses it silently.
    if (selfReportPending()) {
        services_.dialogs->information(kSelfReportUnfinished);
        return;
    }
    if (!sButton_TrialAbort->isHidden() || simulating_) return;
    // Hidden before closing; prepare shows them again if a report is still due.
    for (QSlider* s : {sTrackBar_StudiedDays, sTrackBar_CorrectRate, sTrackBar_NormAchieveRate}) s->hide();
    sGroupBox_TrialProgress->hide();
    done(QDialog::Accepted);
}

// Escape and the close box pass the same checks, so they cannot close during a run.
void TStatusForm::reject() { sButton_closeClick(); }  // Escape and the close box

void TStatusForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) sButton_closeClick();  // a click on the background
    QDialog::mouseReleaseEvent(event);
}

void TStatusForm::done(int result) {
    // FormClose.
    services_.sound->playSound("BUTTON");
    // Speech is restored whenever the character is shown, whatever path closed the window.
    if (services_.speech && source_.characterShown && source_.characterShown()) services_.speech->restore();
    QDialog::done(result);
}

// --- Level rows and the star map ---------------------------------------------

void TStatusForm::sSB_Click(int level) {
    if (source_.openLevelList) source_.openLevelList(level);
}

void TStatusForm::sBB_ZurireClick() {
    // The button is also disabled during a run; this covers calls made while it is disabled.
    if (simulating_) return;
    const bool character = source_.characterShown && source_.characterShown();
    if (character) {
        if (services_.character) services_.character->stopAll();
        if (services_.speech) services_.speech->park();
    }
    services_.sound->playSound("ZURIRE");
    ZurireSky sky;
    if (source_.starRecords) sky.words = source_.starRecords();
    sky.wordTotal = stats_.wordTotal;
    if (source_.settings) {
        sky.specialStar = source_.settings->SpecialStar;
        sky.galaxy = source_.settings->Galaxy;
    }
    sky.now = momentOf(services_.clock->now());
    sky.characterShown = character;
    const QRect study = source_.studyWindow ? source_.studyWindow() : QRect();
    // The star map's top-left goes to the study window's, or to this window's position when that
    // rect is invalid.
    zurireForm_->prepare(sky, study.isValid() ? study.topLeft() : pos());
    zurireForm_->exec();
}

// --- Goal simulation ---------------------------------------------------------

void TStatusForm::sButton_TrialClick() {
    // worker_ stays joinable until simulationEnded joins it, so a new run cannot start before the
    // previous thread is joined.
    if (simulating_ || worker_.joinable()) return;
    stats_ = source_.snapshot ? source_.snapshot() : stats_;
    // With no parameters, or no way to build input, the refusal text is shown and nothing starts.
    const SimulationCheck check = CheckGoalSimulation(stats_, chosenGoal(), selfReportPending());
    if (!check.parameters || !source_.simulationInput) {
        services_.dialogs->information(check.refusal);
        return;
    }
    sBB_Zurire->setEnabled(false);
    sButton_Trial->hide();
    sButton_TrialAbort->show();
    const auto info = SimulationInfoLines(*check.parameters);
    for (size_t i = 0; i < info.size(); ++i) sLabel_trial[i]->setText(qs(info[i]));
    sLabel_trial[3]->clear();
    sGroupBox_TrialProgress->show();

    simulating_ = true;
    cancel_ = false;
    // The thread builds its own SeededRandom from this value, so services_.random is never touched
    // off the GUI thread.
    seed_ = static_cast<uint64_t>(services_.random->below(INT_MAX));
    GoalSimulationInput input = source_.simulationInput(chosenGoal(), *check.parameters);
    worker_ = std::thread([this, input = std::move(input), seed = seed_] {
        SeededRandom random(seed);
        GoalSimulationObserver observer;
        observer.cancel = &cancel_;
        // Runs on the worker: dayHook_ is called there directly, while the display update is
        // queued to the GUI thread with copies of day and levels.
        observer.onDay = [this](int day, const LevelCounts& levels) {
            if (dayHook_) dayHook_(day);
            QMetaObject::invokeMethod(this, [this, day, levels] { simulationDay(day, levels); }, Qt::QueuedConnection);
        };
        GoalSimulationResult result = RunGoalSimulation(input, random, observer);
        // The last thing the thread does; simulationEnded then joins it.
        QMetaObject::invokeMethod(this, [this, result = std::move(result)] { simulationEnded(result); },
                                  Qt::QueuedConnection);
    });
}

void TStatusForm::simulationDay(int day, const LevelCounts& levels) {
    // Drops day updates that arrive after the end has been handled.
    if (!simulating_) return;
    sLabel_trial[3]->setText(qs(SimulationDayLine(day)));
    showToeic(levels, stats_.wordTotal);
    showLevels(levels, stats_.wordTotal);
}

void TStatusForm::simulationEnded(const GoalSimulationResult& result) {
    // The worker posted this call as its final step, so the join returns almost at once.
    waitForSimulationThread();
    // Aborted, also when the run ended on its own just as 中止する was pressed.
    if (result.cancelled || cancel_) {
        simulating_ = false;
        return;
    }
    for (const std::string& message : result.messages) services_.dialogs->information(message);
    simulating_ = false;
    // A finished run resets through the abort path; with simulating_ already false, the timer's
    // first tick hides the progress box.
    sButton_TrialAbortClick();
}

void TStatusForm::waitForSimulationThread() {
    if (worker_.joinable()) worker_.join();
}

void TStatusForm::sButton_TrialAbortClick() {
    cancel_ = true;
    sButton_TrialAbort->hide();
    sButton_Trial->show();
    Timer_TrialFinish.start();
}

void TStatusForm::Timer_TrialFinishTimer() {
    // After an abort, simulating_ stays true until simulationEnded runs, so the ticks repeat every
    // 200 ms until then.
    if (simulating_) return;  // the worker has not reported its end yet
    Timer_TrialFinish.stop();
    sBB_Zurire->setEnabled(true);
    sGroupBox_TrialProgress->hide();
    // Replaces the simulated levels and estimate shown during the run with the file's real ones.
    refresh();
}

}  // namespace veltara::app
