// The preferences window on its own: pages, the speech buttons' refusal, the
// engine list (a choice is kept and heard at the next word), the download
// list with its installation window, the help link and the reset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <deque>

#include "../app_test_util.h"
#include "app/platform/AppServices.h"
#include "core/platform/random.h"
#include "app/preferences/PreferencesForm.h"
#include "app/speech/DownloadAgentForm.h"
#include "core/speech/speech_service.h"
#include "core/store/settings.h"

using namespace veltara;
using namespace veltara::app;
using veltara::testing::RecordingSound;
using veltara::testing::ScriptedDialogs;

namespace {

// Records the voice mode in force at each speak call, so a test can tell which voice was used for
// a given word.
struct RecordingVoice : Voice {
    VoiceSpec current;
    std::vector<std::pair<std::string, std::string>> spoken;  // (mode, text)
    void speak(const std::string& text) override { spoken.emplace_back(current.mode, text); }
    void stop() override {}
    void setVoice(const VoiceSpec& v) override { current = v; }
    VoiceSpec voice() const override { return current; }
};

// Only moves are recorded. The other character calls do nothing.
struct RecordingCharacter : Character {
    std::vector<std::pair<int, int>> moves;
    void playAnimation(const std::string&) override {}
    void say(const std::string&) override {}
    void appear() override {}
    void disappear() override {}
    void moveTo(int left, int top) override { moves.emplace_back(left, top); }
};

// Two table voices and two variants. ChosenEngineIsKeptAndHeardAtTheNextWord expects the form to
// expand these into 15 entries.
VoiceInventory EnglishOnly() {
    VoiceInventory inv;
    inv.voices = {{"en-us", "gmw/en-US", {"en-us", "en"}}, {"mb-en1", "mb/mb-en1", {"en-uk"}}};
    inv.variants = {"m3", "klatt"};
    return inv;
}

class PreferencesFormTest : public ::testing::Test {
protected:
    // Wires all fakes into one AppServices. The speech service and the form share tud_, and both
    // see present_ as the component check.
    void SetUp() override {
        veltara::testing::TestApplication();
        services_.dialogs = &dialogs_;
        services_.sound = &sound_;
        services_.voice = &voice_;
        services_.character = &character_;
        services_.random = &random_;
        services_.speech = &speech_;
        services_.programFolder = QStringLiteral("/opt/veltara/");
        speech_.setSettings(&tud_);
        // The component index is ignored, so present_ decides for every component.
        speech_.setComponentsPresent([this](int) { return present_; });
        speech_.setCurrentFile("TT");
        form_ = std::make_unique<TPreferencesForm>(services_);
        form_->setInventory(EnglishOnly);
        form_->setComponentsPresent([this](int) { return present_; });
        // URLs and package lists are captured here instead of being opened or installed.
        form_->setUrlOpener([this](const QUrl& u) { opened_.push_back(u); });
        form_->setPackageInstaller([this](const std::vector<std::string>& p) { installs_.push_back(p); });
        TPreferencesForm::Context c;
        c.settings = &tud_;
        c.code = "TT";
        // A fixed study window position, so character placement does not depend on a real window.
        c.studyWindowTopLeft = [] { return QPoint(300, 100); };
        c.changeNorm = [this](int n) { norms_.push_back(n); };
        c.saveSettings = [this] { ++saves_; };
        // Reset runs the real DefaultSettings on tud_ with code "TT", so tests see actual default
        // values.
        c.restoreDefaults = [this] {
            SettingsContext ctx;
            ctx.code = "TT";
            DefaultSettings(tud_, ctx, false);
        };
        form_->setContext(std::move(c));
    }
    void show() {
        form_->show();
        // Processing events lets visibility and layout settle before the test reads widget state.
        QApplication::processEvents();
    }
    template <class T = QWidget>
    T* child(const char* name) const {
        return form_->findChild<T*>(QLatin1String(name));
    }
    // Screenshots are saved only when VELTARA_TEST_SHOTS names a folder. Otherwise nothing is
    // written.
    void snapshot(const char* name) const {
        const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
        if (!dir.isEmpty()) form_->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }

    AppServices services_;
    ScriptedDialogs dialogs_;
    RecordingSound sound_;
    RecordingVoice voice_;
    RecordingCharacter character_;
    // A fixed seed keeps any random choice the same from run to run.
    SeededRandom random_{3};
    // Declared after the fakes it holds by reference, so those fakes are constructed first.
    SpeechService speech_{voice_, character_, sound_, dialogs_, random_};
    TUD tud_;
    bool present_ = true;
    // Declared after everything it uses, so the form is destroyed before the services it points
    // to.
    std::unique_ptr<TPreferencesForm> form_;
    std::vector<QUrl> opened_;
    std::vector<std::vector<std::string>> installs_;
    std::vector<int> norms_;
    int saves_ = 0;
};

TEST_F(PreferencesFormTest, FourPagesFilledFromTheSettings) {
    tud_.Norm = 120;
    tud_.TypingVol = 300;
    show();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral(" Preferences"));
    auto* pages = child<QTabWidget>("sPageControl1");
    ASSERT_EQ(pages->count(), 4);
    const char* const titles[] = {"全般", "出題システム", "ノルマ", "音声"};
    const char* const shots[] = {"preferences_general", "preferences_system", "preferences_norm", "preferences_voice"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(titles[i]));
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        snapshot(shots[i]);
    }
    // Slider positions differ from the stored values. The expectations here and after reset fit a
    // reversed scale: Norm 120 shows as 130, Norm 80 as 170, and TypingVol 300 as 1700.
    EXPECT_EQ(child<QSlider>("sTrackBar_norm")->value(), 130);
    EXPECT_EQ(child<QSlider>("sTrackBar_TypingVol")->value(), 1700);
    EXPECT_EQ(child<QSlider>("sTrackBar_Speed")->value(), 500);
    EXPECT_TRUE(child<QRadioButton>("sRadioButton_PRO2")->isChecked());
    EXPECT_FALSE(child("sCheckBox_PRO1")->isVisible());
    EXPECT_FALSE(child("sGroupBox_TypingSound")->isVisible());
    EXPECT_TRUE(child<QPlainTextEdit>("sMemo_norm")->toPlainText().contains(QStringLiteral("⇒ 970 日")));

    // Tab moves to the next page and wraps.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The loop left the last page current, so Tab from a control on it wraps round to page 0.
    QApplication::sendEvent(child("sTrackBar_SoundVol"), &tab);
    EXPECT_EQ(pages->currentIndex(), 0);
}

// With no components present, choosing speech is refused with one message, and the radio buttons
// fall back to the stored mode 0.
TEST_F(PreferencesFormTest, SpeechNeedsItsComponents) {
    tud_.SpeechMode = 0;
    present_ = false;
    show();
    child<QRadioButton>("sRadioButton_PRO2")->click();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0], "発音に必要なコンポーネントやエンジンをインストールしてください");
    EXPECT_TRUE(child<QRadioButton>("sRadioButton_PRO0")->isChecked());
}

// Choosing voice only and confirming closes the form and stores mode 1 with the character parked
// at top 2000. It speaks a space and applies the norm, volume and save once each.
TEST_F(PreferencesFormTest, VoiceOnlyStartsTheParakeetParkedAndSpeaksASpace) {
    tud_.SpeechMode = 0;
    show();
    child<QRadioButton>("sRadioButton_PRO1")->click();
    child<QToolButton>("sSpeedButton_OK")->click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(tud_.SpeechMode, 1);
    EXPECT_EQ(tud_.CharacterTop, 2000);
    EXPECT_EQ(tud_.IdleBan, 1);
    ASSERT_FALSE(voice_.spoken.empty());
    EXPECT_EQ(voice_.spoken.back().second, " ");
    ASSERT_FALSE(character_.moves.empty());
    EXPECT_EQ(character_.moves.back().second, 2000);
    // changeNorm gets 80, not tud_'s value, so confirming passes on the form's own norm value.
    EXPECT_EQ(norms_, std::vector<int>{80});
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(sound_.volumes, 1);
    EXPECT_EQ(sound_.count("BUTTON"), 1);
}

TEST_F(PreferencesFormTest, ChosenEngineIsKeptAndHeardAtTheNextWord) {
    tud_.SpeechMode = 2;
    // The character is shown first, with mode 2, so the voice change applies to a running speech
    // setup.
    speech_.showCharacter();
    show();
    form_->sComboBox_TTSDropDown();
    auto* box = child<QComboBox>("sComboBox_TTS");
    // Ten US and two British table voices, the espeak-ng voice and its two variants; no MBROLA here.
    ASSERT_EQ(box->count(), 15);
    int klatt = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == QStringLiteral("espeak-ng: en-us + klatt")) klatt = i;
    ASSERT_GE(klatt, 0);
    // Closing the list on an entry stores it in the "{ESPEAK:voice+variant}" form at once, before
    // the window is confirmed.
    form_->sComboBox_TTSCloseUp(klatt);
    EXPECT_EQ(tud_.SavedVoiceMode, "{ESPEAK:en-us+klatt}");
    // Closed with the close box: what the engine box applied stays.
    form_->close();
    speech_.speakWord("apple");
    ASSERT_FALSE(voice_.spoken.empty());
    // The word is spoken with the mode that was current at speak time, which shows the saved
    // choice reached the voice.
    EXPECT_EQ(voice_.spoken.back(), (std::pair<std::string, std::string>{"{ESPEAK:en-us+klatt}", "apple"}));

    // Shown again, the saved choice is the box's text.
    show();
    form_->sComboBox_TTSDropDown();
    // Reopening the list selects the entry that matches the saved mode.
    EXPECT_EQ(box->currentIndex(), klatt);
}

TEST_F(PreferencesFormTest, DownloadListInstallsThroughTheInstallationWindow) {
    show();
    form_->sComboBox_TTS_downloadDropDown();
    auto* box = child<QComboBox>("sComboBox_TTS_download");
    ASSERT_GE(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("日本語 （espeak-ng: espeak-ng-data）"));
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("イギリス英語 （MBROLA: mbrola-en1）"));
    // Choosing the last entry hands its single package name to the installer, and the list is then
    // emptied.
    form_->sComboBox_TTS_downloadCloseUp(box->count() - 1);
    ASSERT_EQ(installs_.size(), 1u);
    EXPECT_EQ(installs_[0], std::vector<std::string>{"mbrola-en1"});
    EXPECT_EQ(box->count(), 0);

    // The installation window shows the exact command and runs that argument list.
    TDownloadAgentForm installer(QStringLiteral("/nonexistent/"), dialogs_);
    QStringList ran;
    installer.setCommandRunner([&](const QStringList& c) {
        ran = c;
        return 0;
    });
    // true builds a pkexec command. The list also carries the mbrola package beside mbrola-en1,
    // and the same list is shown and run.
    installer.offerPackages(PackageInstallCommand(installs_[0], true));
    EXPECT_EQ(installer.commandText(), QStringLiteral("pkexec apt-get install mbrola-en1 mbrola"));
    installer.show();
    QApplication::processEvents();
    const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
    if (!dir.isEmpty()) installer.grab().save(QString::fromLocal8Bit(dir) + "/install_command.png");
    installer.findChild<QPushButton*>("sButton_start")->click();
    EXPECT_EQ(ran, (QStringList{"pkexec", "apt-get", "install", "mbrola-en1", "mbrola"}));
    EXPECT_TRUE(installer.findChild<QPushButton*>("sButton_fin")->isVisible());

    // Without pkexec only the text is shown, nothing runs.
    TDownloadAgentForm typed(QStringLiteral("/nonexistent/"), dialogs_);
    typed.setCommandRunner([&](const QStringList&) {
        ADD_FAILURE() << "nothing may run";
        return 0;
    });
    // false builds a command that is only shown: the start button is hidden and the text ends in a
    // sudo line.
    typed.offerPackages(PackageInstallCommand({"espeak-ng-data"}, false));
    typed.show();
    QApplication::processEvents();
    EXPECT_FALSE(typed.findChild<QPushButton*>("sButton_start")->isVisible());
    EXPECT_TRUE(typed.findChild<QLabel*>("sLabel_command")->text().endsWith(
        QStringLiteral("sudo apt-get install espeak-ng-data")));
}

TEST_F(PreferencesFormTest, HelpLinkOpensTheBundledPage) {
    show();
    child<QTabWidget>("sPageControl1")->setCurrentIndex(3);
    auto* link = child<QLabel>("sLabel_help");
    EXPECT_EQ(link->text(), QStringLiteral("[ 発音機能に問題がある場合は、ここをクリックしてください ]"));
    // A left-button release on the label is what opens the link.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(link, &release);
    ASSERT_EQ(opened_.size(), 1u);
    // The page is found under programFolder at site/help/pronunciation.html, as a file URL.
    EXPECT_EQ(opened_[0], QUrl(QStringLiteral("file:///opt/veltara/site/help/pronunciation.html")));
}

TEST_F(PreferencesFormTest, ResetAsksFirstAndCancelChangesNothing) {
    tud_.Norm = 150;
    tud_.SoundVol = 100;
    tud_.TypingSoundType = 5;
    tud_.SavedVoiceMode = "{ESPEAK:en-us+m3}";
    show();
    // The first confirmation is answered no, so nothing may change and nothing is saved.
    dialogs_.answers = {false};
    child<QToolButton>("sSpeedButton_def")->click();
    EXPECT_EQ(dialogs_.shown.back(), "設定をすべて初期化します。よろしいですか？");
    EXPECT_EQ(tud_.Norm, 150);
    EXPECT_EQ(saves_, 0);

    // With the scripted answers used up, the second click goes ahead with the reset.
    child<QToolButton>("sSpeedButton_def")->click();
    EXPECT_EQ(tud_.Norm, 80);
    EXPECT_EQ(tud_.SoundVol, 900);
    // TypingSoundType keeps its value of 5 while the other fields go back to their defaults.
    EXPECT_EQ(tud_.TypingSoundType, 5);
    EXPECT_EQ(tud_.CharacterTop, 190);
    EXPECT_EQ(tud_.CharacterLeft, 930);
    EXPECT_EQ(sound_.count("RESET"), 1);
    // The slider is refilled from the reset values right away, without reopening the form.
    EXPECT_EQ(child<QSlider>("sTrackBar_norm")->value(), 170);
    EXPECT_EQ(saves_, 1);
}

}  // namespace
