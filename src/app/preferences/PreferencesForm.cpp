/*
 * Builds the preferences dialog in code, on four tabs with fixed geometry, and moves values
 * between its controls and the settings through PreferencesChoice. Each showing runs FormActivate,
 * which centres the dialog, fills the controls from context_.settings and empties the engine list.
 * The OK button, Enter, Escape and reject all run sSpeedButton_OKClick: ApplyPreferences writes
 * the choice, the context callbacks and the speech service react, and the window closes. The
 * engine and package lists are filled only when they drop down, and an engine choice takes effect
 * at once. The voice inventory, the components check and the URL opener are reached through
 * members set in the constructor.
 */
#include "app/preferences/PreferencesForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "app/platform/WindowPlacement.h"
#include "core/platform/dialogs.h"
#include "core/speech/espeak_synth.h"
#include "core/speech/speech_service.h"
#include "core/speech/voice_table.h"
#include "core/store/settings.h"

namespace veltara::app {

namespace {

// Messages for the Dialogs service and texts for widgets; both are UTF-8 literals.
const char* const kComponentsMissing = "発音に必要なコンポーネントやエンジンをインストールしてください";
const char* const kResetQuestion = "設定をすべて初期化します。よろしいですか？";
const char* const kEngineText = "スピーチエンジン";
const char* const kEnginePlaceholder = "使用中のスピーチエンジン";
const char* const kDownloadText = "各国語スピーチエンジンのダウンロード";
const char* const kHelpLink = "[ 発音機能に問題がある場合は、ここをクリックしてください ]";

// Every widget text in this file is a UTF-8 literal and passes through here.
QString u(const char* text) { return QString::fromUtf8(text); }

// Creates a titled group box at a fixed position; the object name lets it be found with findChild.
QGroupBox* group(QWidget* parent, const char* name, const char* title, const QRect& r) {
    auto* g = new QGroupBox(u(title), parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(r);
    return g;
}

// A vertical slider of the window with the captions beside it, top to bottom.
// minimumOnTop: the original's track bars start at the top; the volume bars
// run the other way so that "小" is quiet.
QSlider* slider(QGroupBox* g, const char* name, const std::vector<const char*>& captions, bool minimumOnTop) {
    // The range comes from the mapping table keyed by the slider's object name, so each name
    // passed here must have an entry in that table.
    const SliderMapping* m = FindPreferenceSlider(name);
    auto* s = new QSlider(Qt::Vertical, g);
    s->setObjectName(QLatin1String(name));
    s->setAccessibleName(g->title());
    s->setRange(m->minimum, m->maximum);
    // Appearance and keys are inverted together so the drawn direction and the arrow keys agree;
    // with minimumOnTop the minimum sits at the top, beside the first caption.
    s->setInvertedAppearance(minimumOnTop);
    s->setInvertedControls(minimumOnTop);
    // The track starts 26 px into the box and leaves 40 px of its height unused: a 220-px box
    // gives a 180-px track from y 26 to 206.
    const int top = 26, height = g->height() - 40;
    s->setGeometry(16, top, 24, height);
    const int n = int(captions.size());
    for (int i = 0; i < n; ++i) {
        auto* l = new QLabel(u(captions[size_t(i)]), g);
        // Captions are spread from the track's top to its bottom less one label height: four
        // captions on a 340-px box (track 300) land at y 26, 120, 214 and 308. A single caption
        // sits at the top, which also avoids dividing by n - 1 = 0.
        const int y = n == 1 ? top : top + (height - 18) * i / (n - 1);
        l->setGeometry(46, y, g->width() - 50, 18);
    }
    return s;
}

// A radio button 24 px tall at a fixed spot; the buttons of one box are bound into a QButtonGroup
// later in the constructor.
QRadioButton* radio(QWidget* parent, const char* name, const char* text, int x, int y, int w = 360) {
    auto* r = new QRadioButton(u(text), parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(x, y, w, 24);
    return r;
}

// The same for a check box, 420 px wide unless told otherwise.
QCheckBox* check(QWidget* parent, const char* name, const char* text, int x, int y, int w = 420) {
    auto* c = new QCheckBox(u(text), parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, w, 24);
    return c;
}

}  // namespace

// The signal goes out before the popup opens, so a slot can fill an empty list in time for it to
// be shown.
void DropDownComboBox::showPopup() {
    emit droppedDown();
    QComboBox::showPopup();
}

// closedUp is emitted only after the popup has closed.
void DropDownComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closedUp();
}

// Builds every control with absolute geometry. All widgets must exist before the two passes at the
// end, because both find children by type: one groups the radio buttons, the other installs the
// key filter.
TPreferencesForm::TPreferencesForm(AppServices& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      inventory_([] { return InstalledVoiceInventory(); }),
      componentsPresent_(SpeechComponentsPresent),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("PreferencesForm"));
    setWindowTitle(QStringLiteral(" Preferences"));
    setModal(true);
    setFixedSize(560, 460);

    sPageControl1 = new QTabWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setGeometry(8, 8, 544, 400);

    // --- 全般 ---
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("sTabSheet_General"));
    // Both sliders take minimumOnTop, so each one's minimum sits beside its first caption, at the
    // top.
    sTrackBar_Speed = slider(group(general, "sGroupBox_Speed", "ゲージの減少速度", {10, 10, 150, 220}),
                             "sTrackBar_Speed", {"速い", "遅い"}, true);
    sTrackBar_Wait = slider(group(general, "sGroupBox_Wait", "選択肢表示までの時間", {170, 10, 150, 220}),
                            "sTrackBar_Wait", {"短い", "長い"}, true);
    auto* answer = group(general, "sGroupBox_Answer", "解答", {10, 240, 310, 80});
    sRadioButton_EJ = radio(answer, "sRadioButton_EJ", "単語 ⇒ 語義　（タイピング解答は不可）", 10, 22, 295);
    sRadioButton_JE = radio(answer, "sRadioButton_JE", "語義 ⇒ 単語", 10, 48, 295);
    auto* topRight = group(general, "sGroupBox_TopRight", "画面右上の表示物", {330, 10, 195, 110});
    sRadioButton_R_n = radio(topRight, "sRadioButton_R_n", "なし", 10, 22, 180);
    sRadioButton_R_P = radio(topRight, "sRadioButton_R_P", "Veltara ロゴ", 10, 48, 180);
    sRadioButton_R_G = radio(topRight, "sRadioButton_R_G", "絵画", 10, 74, 180);
    sCheckBox_QRT = check(general, "sCheckBox_QRT", "ノルマ終了後、クイックレスポンス・トレーニングを行う", 10, 332, 515);
    sPageControl1->addTab(general, u("全般"));

    // --- 出題システム ---
    auto* system = new QWidget;
    system->setObjectName(QStringLiteral("sTabSheet_System"));
    sTrackBar_CaG = slider(group(system, "sGroupBox_CaG", "Catch a Glimpse の表示", {10, 10, 170, 340}),
                           "sTrackBar_CaG", {"見えやすい", "見えにくい"}, true);
    auto* first = group(system, "sGroupBox_LV", "初出題で正解した語", {190, 10, 335, 110});
    sRadioButton_LV6 = radio(first, "sRadioButton_LV6", "習熟レベルを 6 つ上げる （ Ｓｔａｇｅ 2 へ ）", 10, 22, 320);
    sRadioButton_LV2 = radio(first, "sRadioButton_LV2", "習熟レベルを 2 つ上げる", 10, 48, 320);
    sRadioButton_LV1 = radio(first, "sRadioButton_LV1", "習熟レベルを 1 つ上げる", 10, 74, 320);
    auto* even = group(system, "sGroupBox_Glimpse", "習熟レベルが偶数の語の出題", {190, 130, 335, 84});
    sRadioButton_GlimpseYes =
        radio(even, "sRadioButton_GlimpseYes", "選択肢を非表示 （頭文字と文字数のヒントを表示）", 10, 22, 320);
    sRadioButton_GlimpseNo = radio(even, "sRadioButton_GlimpseNo", "選択肢を表示", 10, 48, 320);
    sPageControl1->addTab(system, u("出題システム"));

    // --- ノルマ ---
    auto* norm = new QWidget;
    norm->setObjectName(QStringLiteral("sTabSheet_Norm"));
    // The four captions sit at the evenly spaced heights worked out in slider(), from "200 問" at
    // the top down to " 50 問".
    sTrackBar_norm = slider(group(norm, "sGroupBox_norm", "一日のノルマ", {10, 10, 130, 340}), "sTrackBar_norm",
                            {"200 問", "150 問", "100 問", " 50 問"}, true);
    sMemo_norm = new QPlainTextEdit(norm);
    sMemo_norm->setObjectName(QStringLiteral("sMemo_norm"));
    sMemo_norm->setReadOnly(true);
    sMemo_norm->setGeometry(150, 16, 375, 334);
    QStringList memo;
    // The quota memo is a fixed, read-only text made of StudyDaysMemoLines joined with newlines.
    for (const std::string& line : StudyDaysMemoLines()) memo << QString::fromStdString(line);
    sMemo_norm->setPlainText(memo.join(QLatin1Char('\n')));
    sPageControl1->addTab(norm, u("ノルマ"));

    // --- 音声 ---
    auto* voice = new QWidget;
    voice->setObjectName(QStringLiteral("sTabSheet_Voice"));
    auto* pro = group(voice, "sGroupBox_PRO", "発音", {10, 10, 276, 110});
    sRadioButton_PRO0 = radio(pro, "sRadioButton_PRO0", "ＯＦＦ", 10, 22, 256);
    sRadioButton_PRO1 = radio(pro, "sRadioButton_PRO1", "ＯＮ　（発音のみ）", 10, 48, 256);
    sRadioButton_PRO2 = radio(pro, "sRadioButton_PRO2", "ＯＮ　（インコ召喚）", 10, 74, 256);
    sCheckBox_PRO1 = check(voice, "sCheckBox_PRO1", "出題の直後に発音", 16, 126, 290);
    // PRO1 is hidden and PRO2 takes the same spot. fillControls and choice still set and read
    // both, so the hidden value keeps its stored setting through an OK.
    sCheckBox_PRO1->hide();
    sCheckBox_PRO2 = check(voice, "sCheckBox_PRO2", "正誤判定の直後に発音", 16, 126, 290);
    sCheckBox_IdleBan = check(voice, "sCheckBox_IdleBan", "インコの動作やおしゃべりを控えめに", 16, 152, 290);
    sComboBox_TTS = new DropDownComboBox(voice);
    sComboBox_TTS->setObjectName(QStringLiteral("sComboBox_TTS"));
    sComboBox_TTS->setGeometry(10, 190, 276, 28);
    sComboBox_TTS->setPlaceholderText(u(kEnginePlaceholder));
    sComboBox_TTS->setAccessibleName(u(kEnginePlaceholder));
    sComboBox_TTS_download = new DropDownComboBox(voice);
    sComboBox_TTS_download->setObjectName(QStringLiteral("sComboBox_TTS_download"));
    sComboBox_TTS_download->setGeometry(10, 228, 276, 28);
    sComboBox_TTS_download->setPlaceholderText(u(kDownloadText));
    sComboBox_TTS_download->setAccessibleName(u(kDownloadText));
    sLabel_help = new QLabel(u(kHelpLink), voice);
    sLabel_help->setObjectName(QStringLiteral("sLabel_help"));
    sLabel_help->setGeometry(10, 330, 515, 24);
    sLabel_help->setCursor(Qt::PointingHandCursor);
    sLabel_help->setStyleSheet(QStringLiteral("color: #1a4fd0; text-decoration: underline;"));
    // The label acts as a link: eventFilter opens the help address when a mouse button is released
    // over it.
    sLabel_help->installEventFilter(this);
    // The volume sliders pass false, so the minimum is at the bottom, beside "小".
    sTrackBar_SoundVol = slider(group(voice, "sGroupBox_SoundVol", "効果音の音量", {294, 10, 118, 300}),
                                "sTrackBar_SoundVol", {"小", "大"}, false);
    sTrackBar_TypingVol = slider(group(voice, "sGroupBox_TypingVol", "タイピング音の音量", {414, 10, 118, 300}),
                                 "sTrackBar_TypingVol", {"小", "大"}, false);
    // The typing sound is chosen from the study window's menu; the group stays hidden.
    sGroupBox_TypingSound = group(voice, "sGroupBox_TypingSound", "タイプ音", {10, 260, 300, 60});
    // These nine buttons get no geometry and sit in a hidden box; they exist only by name and are
    // grouped in the pass below.
    for (int i = 1; i <= 9; ++i) {
        auto* r = new QRadioButton(QString::number(i), sGroupBox_TypingSound);
        r->setObjectName(QStringLiteral("sRadioButton_Typing%1").arg(i));
    }
    sGroupBox_TypingSound->hide();
    sPageControl1->addTab(voice, u("音声"));

    // Radio groups per group box (they share a page).
    for (QGroupBox* g : findChildren<QGroupBox*>()) {
        // Only direct children count, so each box groups just its own buttons. fillControls calls
        // group() on the level radios, and that is non-null only because of this pass.
        const auto radios = g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        if (radios.isEmpty()) continue;
        // The button group is parented to its box and is deleted with it.
        auto* bg = new QButtonGroup(g);
        for (QRadioButton* r : radios) bg->addButton(r);
    }

    sSpeedButton_OK = new QToolButton(this);
    sSpeedButton_OK->setObjectName(QStringLiteral("sSpeedButton_OK"));
    sSpeedButton_OK->setText(u("ＯＫ"));
    sSpeedButton_OK->setGeometry(330, 416, 100, 34);
    sSpeedButton_def = new QToolButton(this);
    sSpeedButton_def->setObjectName(QStringLiteral("sSpeedButton_def"));
    sSpeedButton_def->setText(u("初期値に戻す"));
    sSpeedButton_def->setGeometry(440, 416, 112, 34);

    connect(sSpeedButton_OK, &QToolButton::clicked, this, &TPreferencesForm::sSpeedButton_OKClick);
    connect(sSpeedButton_def, &QToolButton::clicked, this, &TPreferencesForm::sSpeedButton_defClick);
    // Both speech-on buttons go through the components check; OFF needs none.
    connect(sRadioButton_PRO1, &QRadioButton::clicked, this, [this] { speechRadioClicked(sRadioButton_PRO1); });
    connect(sRadioButton_PRO2, &QRadioButton::clicked, this, [this] { speechRadioClicked(sRadioButton_PRO2); });
    // The engine list is filled when it is about to drop down, not when the dialog is built.
    connect(sComboBox_TTS, &DropDownComboBox::droppedDown, this, &TPreferencesForm::sComboBox_TTSDropDown);
    // activated is emitted only for a choice made by the user, not for setCurrentIndex from code,
    // so filling the list never applies an engine.
    connect(sComboBox_TTS, &QComboBox::activated, this, &TPreferencesForm::sComboBox_TTSCloseUp);
    connect(sComboBox_TTS_download, &DropDownComboBox::droppedDown, this,
            &TPreferencesForm::sComboBox_TTS_downloadDropDown);
    connect(sComboBox_TTS_download, &QComboBox::activated, this, &TPreferencesForm::sComboBox_TTS_downloadCloseUp);

    // Enter, Escape and Tab are the window's, whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The context is stored for later use; FormActivate reads it at the next showing.
void TPreferencesForm::setContext(Context context) { context_ = std::move(context); }

// The file number is derived from context_.code, so it follows whichever file the last context
// named.
int TPreferencesForm::fileNumber() const { return LearningFileNumber(context_.code); }

void TPreferencesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing refills the controls from the stored settings.
    FormActivate();
}

void TPreferencesForm::FormActivate() {
    CentreOverParentWindow(this);
    // The engine lists need the synthesiser itself; the language is checked on choosing.
    const bool engine = EspeakSynth::available();
    sComboBox_TTS->setEnabled(engine);
    sComboBox_TTS_download->setEnabled(true);
    fillControls();
    // Emptying the list and its modes makes the next drop-down rebuild them from the current
    // file's language and the installed voices.
    sComboBox_TTS->clear();
    engineModes_.clear();
    engineHint_.clear();
    sComboBox_TTS->setPlaceholderText(u(kEngineText));
}

void TPreferencesForm::fillControls() {
    // Without settings the controls keep whatever they last showed.
    if (!context_.settings) return;
    const PreferencesChoice c = PreferencesFromSettings(*context_.settings);
    sTrackBar_Speed->setValue(c.speedPosition);
    sTrackBar_Wait->setValue(c.waitPosition);
    sTrackBar_CaG->setValue(c.cagPosition);
    sTrackBar_norm->setValue(c.normPosition);
    sTrackBar_SoundVol->setValue(c.soundVolPosition);
    sTrackBar_TypingVol->setValue(c.typingVolPosition);
    (c.answerDirection == 1 ? sRadioButton_EJ : sRadioButton_JE)->setChecked(true);
    QRadioButton* topRight[] = {sRadioButton_R_n, sRadioButton_R_P, sRadioButton_R_G};
    // topRightDisplay is used as an index: 0 none, 1 logo, 2 picture.
    topRight[c.topRightDisplay]->setChecked(true);
    sCheckBox_QRT->setChecked(c.quickResponse);
    // An exclusive group refuses to clear its checked button, so exclusivity is switched off for
    // the clear. When levelUpOnFirst is not 6, 2 or 1, all three buttons stay unchecked.
    for (QRadioButton* r : {sRadioButton_LV6, sRadioButton_LV2, sRadioButton_LV1}) {
        r->group()->setExclusive(false);
        r->setChecked(false);
        r->group()->setExclusive(true);
    }
    if (c.levelUpOnFirst == 6) sRadioButton_LV6->setChecked(true);
    if (c.levelUpOnFirst == 2) sRadioButton_LV2->setChecked(true);
    if (c.levelUpOnFirst == 1) sRadioButton_LV1->setChecked(true);
    (c.hideOptions ? sRadioButton_GlimpseYes : sRadioButton_GlimpseNo)->setChecked(true);
    // speechMode is used as an index: 0 OFF, 1 pronunciation only, 2 with the parakeet.
    QRadioButton* modes[] = {sRadioButton_PRO0, sRadioButton_PRO1, sRadioButton_PRO2};
    modes[c.speechMode]->setChecked(true);
    sCheckBox_PRO1->setChecked(c.afterQuestion);
    sCheckBox_PRO2->setChecked(c.afterJudging);
    sCheckBox_IdleBan->setChecked(c.reducedActivity);
}

PreferencesChoice TPreferencesForm::choice() const {
    // Reads the controls back with the same mapping fillControls uses.
    PreferencesChoice c;
    c.speedPosition = sTrackBar_Speed->value();
    c.waitPosition = sTrackBar_Wait->value();
    c.cagPosition = sTrackBar_CaG->value();
    c.normPosition = sTrackBar_norm->value();
    c.soundVolPosition = sTrackBar_SoundVol->value();
    c.typingVolPosition = sTrackBar_TypingVol->value();
    c.answerDirection = sRadioButton_EJ->isChecked() ? 1 : 0;
    // When neither R_n nor R_P is checked, this reads 2, even if no button is checked at all.
    c.topRightDisplay = sRadioButton_R_n->isChecked() ? 0 : sRadioButton_R_P->isChecked() ? 1 : 2;
    c.quickResponse = sCheckBox_QRT->isChecked();
    // No level button checked reads as 0, the case fillControls leaves unchecked.
    c.levelUpOnFirst = sRadioButton_LV6->isChecked() ? 6
                       : sRadioButton_LV2->isChecked() ? 2
                       : sRadioButton_LV1->isChecked() ? 1
                                                       : 0;
    c.hideOptions = sRadioButton_GlimpseYes->isChecked();
    c.speechMode = sRadioButton_PRO0->isChecked() ? 0 : sRadioButton_PRO1->isChecked() ? 1 : 2;
    c.afterQuestion = sCheckBox_PRO1->isChecked();
    c.afterJudging = sCheckBox_PRO2->isChecked();
    c.reducedActivity = sCheckBox_IdleBan->isChecked();
    return c;
}

// Runs after PRO1 or PRO2 is clicked. If the components for the current file are missing, the
// learner is told and OFF is checked again. The clicked button itself is not used.
void TPreferencesForm::speechRadioClicked(QRadioButton*) {
    if (componentsPresent_(fileNumber())) return;
    services_.dialogs->information(kComponentsMissing);
    sRadioButton_PRO0->setChecked(true);
}

// Enter, Escape, reject and the OK button all come here. Without settings the dialog only closes
// and nothing is applied.
void TPreferencesForm::sSpeedButton_OKClick() {
    TUD* s = context_.settings;
    if (!s) {
        close();
        return;
    }
    PreferencesContext where;
    // The study window's top-left goes to ApplyPreferences only when the context can supply it;
    // otherwise PreferencesContext keeps its defaults.
    if (context_.studyWindowTopLeft) {
        const QPoint p = context_.studyWindowTopLeft();
        where.studyWindowTop = p.y();
        where.studyWindowLeft = p.x();
    }
    const PreferencesEffects e = ApplyPreferences(*s, choice(), where);
    // The new quota is handed to the context when it has a callback for it.
    if (context_.changeNorm) context_.changeNorm(e.newNorm);
    if (e.clearAskedAgain && context_.clearAskedAgain) context_.clearAskedAgain();
    SpeechService* speech = services_.speech;
    if (speech) {
        if (e.startCharacter) {
            // The parakeet starts (with its voice) before it is parked.
            speech->showCharacter();
            speech->selectVoice();
        }
        // In mode 1 a parked character is moved to its stored place and given a single-space
        // utterance.
        if (e.parkCharacter && s->SpeechMode == 1) {
            if (services_.character) services_.character->moveTo(s->CharacterLeft, s->CharacterTop);
            speech->speak(" ");
        }
        // Whenever a speech service exists, showCharacter runs after the steps above, whatever the
        // effects were.
        speech->showCharacter();
    }
    if (services_.sound) services_.sound->applySoundVolumes();
    if (context_.settingsChanged) context_.settingsChanged();
    // settingsChanged runs before saveSettings, so listeners see the new values before they are
    // written.
    if (context_.saveSettings) context_.saveSettings();
    // An empty mode ends the preferences mode that choosing an engine set.
    if (speech) speech->setPreferencesMode({});
    sComboBox_TTS->clear();
    engineModes_.clear();
    // close() leads to closeEvent, which plays the button sound and ends the dialog as Accepted.
    close();
}

void TPreferencesForm::sSpeedButton_defClick() {
    // Nothing changes unless the learner confirms. The question is asked before the settings
    // check, so it appears even when there are no settings.
    if (!services_.dialogs->confirm(kResetQuestion)) return;
    TUD* s = context_.settings;
    if (!s) return;
    if (context_.restoreDefaults) context_.restoreDefaults();
    if (services_.sound) {
        services_.sound->applySoundVolumes();
        services_.sound->playSound("RESET");
    }
    if (context_.centreStudyWindow) context_.centreStudyWindow();
    if (context_.studyWindowTopLeft) {
        const QPoint p = context_.studyWindowTopLeft();
        // The study window's top-left is read after it has been centred, and the character is
        // placed 630 px to the right of it and 90 px below.
        s->CharacterTop = p.y() + 90;
        s->CharacterLeft = p.x() + 630;
    }
    // The saved mode is set before selectVoice below runs.
    s->SavedVoiceMode = "void";
    if (SpeechService* speech = services_.speech) {
        speech->showCharacter();
        speech->setPreferencesMode({});
        speech->setCurrentFile(context_.code);
        speech->selectVoice();
    }
    if (context_.settingsChanged) context_.settingsChanged();
    if (context_.saveSettings) context_.saveSettings();
    sComboBox_TTS->clear();
    engineModes_.clear();
    engineHint_.clear();
    // Unlike FormActivate, the reset leaves the engine list with no placeholder text.
    sComboBox_TTS->setPlaceholderText(QString());
    setFocus();
    // The controls are refilled from the restored values.
    fillControls();
}

void TPreferencesForm::sComboBox_TTSDropDown() {
    // The list is built only while it is empty, and it stays until FormActivate, OK or reset
    // clears it.
    if (sComboBox_TTS->count() > 0) return;
    engineModes_ = EngineModesForLanguage(LanguageOfFile(fileNumber()), inventory_());
    const std::string saved = context_.settings ? context_.settings->SavedVoiceMode : std::string();
    // Blocking signals keeps addItem and setCurrentIndex from emitting while the list is filled.
    const QSignalBlocker block(sComboBox_TTS);
    int current = -1;
    for (size_t i = 0; i < engineModes_.size(); ++i) {
        sComboBox_TTS->addItem(QString::fromStdString(engineModes_[i].name));
        const auto row = LookUpVoiceMode(saved);
        // The last engine whose mode matches the saved mode becomes current. With no match the
        // index stays -1 and the placeholder shows.
        if (row && row->mode == engineModes_[i].mode) current = int(i);
    }
    sComboBox_TTS->setCurrentIndex(current);
    if (current >= 0) {
        engineHint_ = engineModes_[size_t(current)].mode;
        sComboBox_TTS->setToolTip(QString::fromStdString(engineHint_));
    }
}

void TPreferencesForm::sComboBox_TTSCloseUp(int index) {
    // Ignores -1 and any index that does not fit the current modes.
    if (index < 0 || index >= int(engineModes_.size())) return;
    engineHint_ = engineModes_[size_t(index)].mode;
    sComboBox_TTS->setToolTip(QString::fromStdString(engineHint_));
    // The choice is applied at once: the next word is spoken with it.
    if (context_.settings) context_.settings->SavedVoiceMode = engineHint_;
    if (SpeechService* speech = services_.speech) {
        speech->setPreferencesMode(engineHint_);
        speech->selectVoice();
    }
}

void TPreferencesForm::sComboBox_TTS_downloadDropDown() {
    // Filled lazily, like the engine list.
    if (sComboBox_TTS_download->count() > 0) return;
    packageOffers_ = VoicePackageOffers(LanguageOfFile(fileNumber()), inventory_());
    const QSignalBlocker block(sComboBox_TTS_download);
    for (const auto& o : packageOffers_) sComboBox_TTS_download->addItem(QString::fromStdString(o.text));
    // Nothing is preselected, so the placeholder keeps showing.
    sComboBox_TTS_download->setCurrentIndex(-1);
}

void TPreferencesForm::sComboBox_TTS_downloadCloseUp(int index) {
    // An offer is installed only when the index fits and an installer has been set.
    if (index >= 0 && index < int(packageOffers_.size()) && installPackages_)
        installPackages_({packageOffers_[size_t(index)].package});
    const QSignalBlocker block(sComboBox_TTS_download);
    // The list is emptied after every choice, so the next drop-down rebuilds the offers from a
    // fresh inventory.
    sComboBox_TTS_download->clear();
    packageOffers_.clear();
    sComboBox_TTS_download->setPlaceholderText(u(kDownloadText));
}

void TPreferencesForm::openHelpLink() {
    const QUrl url(QString::fromStdString(PronunciationHelpAddress(services_.programFolder.toStdString())));
    // The address comes from a settings file: only web pages and local pages open.
    const QString scheme = url.scheme().toLower();
    // An address with another scheme, such as mailto:, or one that does not parse, is ignored
    // without a message.
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "file")) return;
    openUrl_(url);
}

// Installed on the help label and on every child widget, so keys reach the dialog whatever control
// has the focus.
bool TPreferencesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sLabel_help && event->type() == QEvent::MouseButtonRelease) {
        openHelpLink();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // An open drop-down list keeps its own keys.
        if (qobject_cast<QWidget*>(watched) && static_cast<QWidget*>(watched)->window() != this) return false;
        switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                // Escape applies the settings just as Enter does; the dialog has no cancel path.
                sSpeedButton_OKClick();
                return true;
            case Qt::Key_Tab:
                // Tab moves to the next tab instead of moving the focus, and wraps from the last
                // tab (index 3) to 0.
                sPageControl1->setCurrentIndex((sPageControl1->currentIndex() + 1) % sPageControl1->count());
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Routing reject through OK means QDialog's own ways of rejecting also apply the settings.
void TPreferencesForm::reject() { sSpeedButton_OKClick(); }

// Reached through close() in sSpeedButton_OKClick and through the window's close box. On the
// close-box path ApplyPreferences does not run.
void TPreferencesForm::closeEvent(QCloseEvent* event) {
    if (services_.sound) services_.sound->playSound("BUTTON");
    if (services_.speech) services_.speech->setPreferencesMode({});
    event->accept();
    // QDialog::done is called directly, so the result is Accepted on both paths.
    QDialog::done(QDialog::Accepted);
}

}  // namespace veltara::app
