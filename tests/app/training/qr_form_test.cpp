// The quick-response window driven by real key events and button clicks; its
// frames follow a clock the test moves by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>

#include "../app_test_util.h"
#include "app/platform/AppServices.h"
#include "core/store/settings.h"
#include "app/training/QRForm.h"

using namespace veltara;
using namespace veltara::app;
using veltara::testing::RecordingSound;
using veltara::testing::ScriptedDialogs;

namespace {

// Stands in for the app clock so a test decides how much time has passed; frames read elapsedMs(),
// which only changes when the test sets ms.
struct HandClock : Clock {
    // Starts well above zero, so offsets added to a start mark never go negative.
    int64_t ms = 100000;
    // Returns one fixed moment, so nothing under test depends on the real wall time.
    DateTime now() const override { return {{2026, 12, 16}, 10, 0, 0}; }
    int64_t elapsedMs() const override { return ms; }
};

// Builds a shown form over three items before each test, with speech and saves caught in vectors
// and a counter that the tests then check.
class QrFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        veltara::testing::TestApplication();
        services_.dialogs = &dialogs_;
        services_.sound = &sound_;
        services_.clock = &clock_;
        form_ = std::make_unique<TQR_Form>(services_);
        // With automatic frames off, the drill moves only when at() calls advanceFrame(), so each
        // check sees exactly the time it set.
        form_->setAutoFrames(false);
        // Mode 1 lets the spoken direction run; the "QRSpeed" values are the slider positions of
        // the first and third directions.
        tud_.SpeechMode = 1;
        tud_.QRSpeed1 = 50;
        tud_.QRSpeed3 = 92;
        TQR_Form::Context c;
        c.settings = &tud_;
        // Each item is an id, the word and its meaning; the ids 11 to 13 are what speakWord
        // receives.
        c.items = {{11, "apple", "りんご"}, {12, "bread", "パン"}, {13, "cheese", "チーズ"}};
        c.speakWord = [this](int w) { spokenWords_.push_back(w); };
        c.speak = [this](const std::string& t) { spoken_.push_back(t); };
        c.saveSettings = [this] { ++saves_; };
        form_->setContext(std::move(c));
        form_->show();
        // Processing events once lets the shown window lay out before any test reads geometry or
        // visibility.
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* child(const char* name) const {
        return form_->findChild<T*>(QLatin1String(name));
    }
    // Fails the test instead of clicking a button that is missing or hidden, since a real user
    // could not press it.
    void click(const char* name) {
        auto* b = child<QPushButton>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        b->click();
        QApplication::processEvents();
    }
    void key(int k = Qt::Key_Space, const QString& t = QStringLiteral(" ")) {
        // A key goes to the focused widget, as a real key would, and falls back to the form when
        // nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QApplication::sendEvent(target, &release);
    }
    // Times are milliseconds after start_, so at(2500) means 2.5 s after the direction was chosen.
    void at(int64_t ms) {
        clock_.ms = start_ + ms;
        form_->advanceFrame();
        QApplication::processEvents();
    }
    // start_ is taken between the two clicks, so offsets count from the direction choice, not from
    // the start page.
    void begin(const char* direction) {
        click("sButton_start");
        start_ = clock_.ms;
        click(direction);
    }
    QString bottom() const { return child<QLabel>("sPanel_bottom")->text(); }
    // Saves a picture only when VELTARA_TEST_SHOTS names a folder; otherwise it does nothing.
    void snapshot(const char* name) const {
        const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
        if (!dir.isEmpty()) form_->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // Reads the result tree as its heading line followed by one line per word, assuming a single
    // top-level item.
    QStringList resultLines() const {
        QStringList out;
        auto* tree = child<QTreeWidget>("TntTreeView");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        out << root->text(0);
        for (int i = 0; i < root->childCount(); ++i) out << root->child(i)->text(0);
        return out;
    }

    AppServices services_;
    ScriptedDialogs dialogs_;
    RecordingSound sound_;
    HandClock clock_;
    TUD tud_;
    std::unique_ptr<TQR_Form> form_;
    std::vector<int> spokenWords_;
    std::vector<std::string> spoken_;
    int saves_ = 0;
    int64_t start_ = 0;
};

TEST_F(QrFormTest, KeysMarkEachWordOnceAndTheResultsListThem) {
    EXPECT_EQ(form_->size(), QSize(600, 400));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral(" Veltara-QR"));
    EXPECT_TRUE(child<QLabel>("sLabel0")->text().startsWith(QStringLiteral("ノルマが終了しました。\nお疲れ様です！")));
    EXPECT_TRUE(child("sCheckBox_everyday")->isVisible());
    snapshot("qr_start_page");
    click("sButton_start");
    EXPECT_TRUE(child<QLabel>("sLabel0")->text().startsWith(QStringLiteral("▼ クイック・レスポンス・トレーニング")));
    EXPECT_FALSE(child("sCheckBox_everyday")->isVisible());
    snapshot("qr_directions");
    start_ = clock_.ms;
    click("sButton_FtoJ");
    QrDisplayArea* area = form_->displayArea();
    EXPECT_EQ(area->geometry(), QRect(53, 113, 486, 102));
    EXPECT_EQ(area->text(), QStringLiteral("Let's start training!"));
    EXPECT_TRUE(child("sButton_pause")->isVisible());
    EXPECT_FALSE(child("sButton_fin")->isVisible());

    // The key comes before the first word has appeared, so no sound plays and the bottom panel
    // stays empty.
    key();  // during the opening item: nothing counts
    EXPECT_EQ(sound_.count("TYPE8"), 0);
    EXPECT_EQ(bottom(), QString());

    at(2500);  // slider 50: the first word after 2.5 s
    EXPECT_EQ(area->text(), QStringLiteral("apple"));
    EXPECT_EQ(bottom(), QStringLiteral("1 / 3"));
    // 3750 is half-way between the word at 2500 and the next one at 5000.
    at(3750);  // half-way: grey 152 of 255
    EXPECT_EQ(area->grey(), 152);
    snapshot("qr_mid_fade");
    // The second key must not count again: one sound and one success for apple.
    key();
    key(Qt::Key_A, QStringLiteral("a"));  // a second key for the same word
    EXPECT_EQ(sound_.count("TYPE8"), 1);
    EXPECT_EQ(bottom(), QStringLiteral("○"));
    EXPECT_EQ(form_->drill()->roundSuccesses(), 1);
    // The grey reaches 254 at 2088 ms after the word appears and the full 255 one millisecond
    // later.
    at(4588);
    EXPECT_EQ(area->grey(), 254);
    at(4589);
    EXPECT_EQ(area->grey(), 255);

    at(5000);
    EXPECT_EQ(bottom(), QStringLiteral("2 / 3"));
    at(7500);
    key();
    // At 10000 all three 2.5 s items are over, so the results page replaces the drill; bread got
    // no key and is marked ×.
    at(10000);
    EXPECT_EQ(resultLines(), (QStringList{QStringLiteral("トレーニング結果"), QStringLiteral("[○] 1. apple （ りんご ）"),
                                          QStringLiteral("[×] 2. bread （ パン ）"),
                                          QStringLiteral("[○] 3. cheese （ チーズ ）")}));
    EXPECT_EQ(child<QPushButton>("sButton_fin")->text(), QStringLiteral("ＯＫ"));
    EXPECT_TRUE(child("sButton_again")->isVisible());
    EXPECT_TRUE(child("sButton_again_miss")->isVisible());
    EXPECT_FALSE(child("sButton_pause")->isVisible());
    snapshot("qr_results");

    // A click on a line speaks it without its meaning, 222 ms later.
    auto* tree = child<QTreeWidget>("TntTreeView");
    // Real time is measured here because the 222 ms delay runs on a Qt timer, not on the hand
    // clock.
    QElapsedTimer waited;
    waited.start();
    // child(1) is the bread line; its spoken text drops the part in brackets but keeps the
    // trailing space.
    emit tree->itemClicked(tree->topLevelItem(0)->child(1), 0);
    EXPECT_TRUE(spoken_.empty());
    {
        // The event loop runs until the line is spoken (at most two seconds).
        QEventLoop loop;
        QTimer poll;
        // Polls every 5 ms and quits on speech or after two seconds, so a line that is never
        // spoken cannot hang the test.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!spoken_.empty() || waited.elapsed() > 2000) loop.quit();
        });
        poll.start(5);
        loop.exec();
    }
    ASSERT_EQ(spoken_.size(), 1u);
    EXPECT_GE(waited.elapsed(), 222);
    EXPECT_EQ(spoken_[0], "[×] 2. bread ");

    // Misses only: just "bread", counted against what is left.
    start_ = clock_.ms;
    click("sButton_again_miss");
    at(2500);
    EXPECT_EQ(form_->displayArea()->text(), QStringLiteral("bread"));
    EXPECT_EQ(bottom(), QStringLiteral("1 / 1"));
    at(5000);
    // The rerun holds only the missed word, and bread is missed again because no key was sent.
    EXPECT_EQ(resultLines(), (QStringList{QStringLiteral("トレーニング結果"), QStringLiteral("[×] 2. bread （ パン ）")}));

    // "ＯＫ" goes back to the direction choice; "終了" there closes and saves.
    click("sButton_fin");
    EXPECT_TRUE(child("sButton_FtoJ")->isVisible());
    EXPECT_EQ(child<QPushButton>("sButton_fin")->text(), QStringLiteral("終了"));
    // No save happens until the form is closed from the direction page.
    EXPECT_EQ(saves_, 0);
    click("sButton_fin");
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(saves_, 1);
}

TEST_F(QrFormTest, SpokenDirectionNeedsSpeechAndSpeaksEachWord) {
    // With speech mode 0 the spoken direction refuses to start and shows one message.
    tud_.SpeechMode = 0;
    click("sButton_start");
    click("sButton_FPtoJ");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0], "発音機能をOFFに設定されているので、このトレーニングは実行できません");
    EXPECT_TRUE(child("sButton_FPtoJ")->isVisible());
    EXPECT_FALSE(form_->drill()->running());

    tud_.SpeechMode = 2;
    start_ = clock_.ms;
    click("sButton_FPtoJ");
    at(2500);
    // In the spoken direction nothing is drawn; the word reaches the speakWord callback by its id
    // instead.
    EXPECT_EQ(form_->displayArea()->text(), QString());
    EXPECT_EQ(spokenWords_, std::vector<int>{11});
    // Moving the slider stores the speed of this direction only.
    child<QSlider>("sTrackBar_speed")->setValue(70);
    EXPECT_EQ(tud_.QRSpeed2, 70);
    EXPECT_EQ(tud_.QRSpeed1, 50);
}

TEST_F(QrFormTest, PauseCancelAndMeaningDirection) {
    begin("sButton_JtoF");
    EXPECT_EQ(child<QSlider>("sTrackBar_speed")->value(), 92);  // 0.4 s items
    at(400);
    EXPECT_EQ(form_->displayArea()->text(), QStringLiteral("りんご"));
    // Meanings are drawn at six tenths of the size.
    EXPECT_EQ(form_->displayArea()->itemFont().pixelSize(), 21);
    click("sButton_pause");
    EXPECT_EQ(child<QPushButton>("sButton_pause")->text(), QStringLiteral("再開"));
    // While paused, a key marks nothing.
    key();
    EXPECT_EQ(sound_.count("TYPE8"), 0);
    click("sButton_pause");
    click("sButton_cancel");
    // The frame after cancel opens the results, which list all three words after the heading, with
    // apple unmarked.
    at(500);
    EXPECT_EQ(resultLines().size(), 4);
    EXPECT_TRUE(resultLines()[1].startsWith(QStringLiteral("[×] 1.")));
}

TEST_F(QrFormTest, FontPageStoresFontAndClampedSize) {
    begin("sButton_FtoJ");
    form_->findChild<QPushButton*>("sButton_cancel")->click();
    // One frame lets the cancel take effect, so the results page with its font button is up.
    at(10);
    auto* fontButton = child("sSpeedButton_font");
    ASSERT_TRUE(fontButton->isVisible());
    static_cast<QAbstractButton*>(fontButton)->click();
    EXPECT_TRUE(child("sPanel_font")->isVisible());
    EXPECT_EQ(fontButton->toolTip(), QStringLiteral("結果表示画面に戻る"));
    auto* size = child<QSpinBox>("sSpinEdit1");
    EXPECT_EQ(size->value(), 36);
    // Typed sizes are kept between 13 and 72 and stored as their negative: 5 becomes -13, 100
    // becomes -72, 40 stays -40.
    for (auto [typed, height] : {std::pair{5, -13}, std::pair{100, -72}, std::pair{40, -40}}) {
        size->setValue(typed);
        EXPECT_EQ(tud_.QRFontHeight, height) << typed;
    }
    EXPECT_EQ(child<QLabel>("sLabel_font")->font().pixelSize(), 40);
    auto* combo = child<QFontComboBox>("sFontComboBox1");
    const QString family = QStringLiteral("DejaVu Sans");
    combo->setCurrentFont(QFont(family));
    // The stored name follows whatever family the combo box settles on, which may differ from the
    // one asked for if that font is not installed.
    EXPECT_EQ(QString::fromStdString(tud_.QRFontName), combo->currentFont().family());
    snapshot("qr_font_page");
    // The default button restores the font name "Papyrus".
    click("sButton_default");
    EXPECT_EQ(tud_.QRFontName, "Papyrus");
    // The check box toggles the setting itself.
    click("sButton_fin");  // back to the start
    // Closing and showing again brings back the start page, where the everyday check box is
    // visible.
    form_->close();
    form_->show();
    QApplication::processEvents();
    auto* everyday = child<QCheckBox>("sCheckBox_everyday");
    everyday->click();
    // Each click flips QRT, here from 1 to 0 and back to 1.
    EXPECT_EQ(tud_.QRT, 0);
    everyday->click();
    EXPECT_EQ(tud_.QRT, 1);
}

}  // namespace
