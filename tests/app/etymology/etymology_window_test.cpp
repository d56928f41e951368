// The etymology chart window offscreen: drawing, hot labels and their popup,
// choosing a related word, the chart types, keys, hints and search.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "../../core/etymology/etymology_fixture.h"
#include "../app_test_util.h"
#include "app/etymology/EtymologyForm.h"
#include "core/store/text_codec.h"

using namespace veltara;
using namespace veltara::app;
using namespace veltara::testing;

namespace {

// Words of five shapes: prefix + root + suffix, a derived word with parents,
// Greek roots with a family head, a word with only a parent, and (cat) none.
EtymologyText chartWords() {
    return EtymologyText{}
        .entry(1, {{kHeadword, "prediction"}, {kMeaning1, "予言"}, {kMeaning2, "予測"}, {kPrefix, "pre"},
                   {kPrefixGloss, "前に"}, {kRootLang, "L"}, {kRootForm, "dicere"}, {kRootParentGloss, "示す"},
                   {kRootGloss, "言う"}, {kSuffix, "ion"}, {kSuffixGloss, "名詞を作る"}, {kNote, "＠前もって＠言うこと"}})
        .entry(1, {{kHeadword, "predict"}, {kMeaning1, "予言する"}, {kParent1, "dict"}, {kPrefix, "pre"},
                   {kPrefixGloss, "前に"}})
        .entry(1, {{kHeadword, "dictate"}, {kMeaning1, "書き取らせる"}, {kRootLang, "L"}, {kRootForm, "dicere"},
                   {kRootGloss, "言う"}})
        .entry(1, {{kHeadword, "happiness"}, {kMeaning1, "幸福"}, {kParent1, "happy"}, {kSuffix, "ness"},
                   {kSuffixGloss, "～であること"}})
        .entry(1, {{kHeadword, "happy"}, {kMeaning1, "幸せな"}, {kParent1, "hap"}, {kSuffix, "y"},
                   {kSuffixGloss, "形容詞を作る"}})
        .entry(1, {{kHeadword, "hap"}, {kMeaning1, "偶然"}, {kRootLang, "ON"}, {kRootForm, "happ"},
                   {kRootGloss, "幸運"}})
        .entry(1, {{kHeadword, "biology"}, {kMeaning1, "生物学"}, {kRootLang, "Gk"}, {kRootForm, "logia"},
                   {kRootParentGloss, "言葉・理"}, {kRootGloss, "学問"}, {kRoot2Lang, "Gk"}, {kRoot2Form, "bios"},
                   {kRoot2Gloss, "生命"}})
        .entry(1, {{kHeadword, "logic"}, {kMeaning1, "論理"}, {kRootLang, "Gk"}, {kRootForm, "logos"},
                   {kRootGloss, "＝"}, {kRootParentGloss, "言葉・理"}})
        .entry(1, {{kHeadword, "transporter"}, {kMeaning1, "運搬車"}, {kParent1, "transport"}})
        .entry(1, {{kHeadword, "transport"}, {kMeaning1, "輸送する"}, {kPrefix, "trans"}, {kPrefixGloss, "越えて"},
                   {kRootLang, "L"}, {kRootForm, "portare"}, {kRootGloss, "運ぶ"}})
        .entry(0, {{kHeadword, "bank1"}, {kMeaning1, "土手"}, {kRootLang, "ON"}, {kRootForm, "bakki"}})
        .entry(0, {{kHeadword, "bank2"}, {kMeaning1, "銀行"}, {kRootLang, "It"}, {kRootForm, "banca"}})
        .entry(1, {{kHeadword, "embankment"}, {kMeaning1, "堤防"}, {kParent1, "bank1"}})
        .roots({"1", "IE", "deik-", "示す",
                "2", "L", "dicere", "言う",
                "1", "Gk", "logos", "言葉・理",
                "2", "Gk", "logia", "学問",
                "1", "Gk", "bios", "生命",
                "1", "ON", "happ", "幸運",
                "1", "L", "portare", "運ぶ",
                "1", "ON", "bakki", "土手",
                "1", "It", "banca", "長椅子"})
        .affix("pre-", "前に・あらかじめ")
        .affix("-ion", "動作・状態を表す名詞を作る")
        .affix("-ness", "性質・状態を表す名詞を作る")
        .affix("-y", "～の性質をもつ")
        .affix("trans-", "越えて・横切って");
}

// Each test gets a fresh temporary folder holding the encoded chart data at
// resource/Etymology_enc.dat and a new form built over it, so no test sees another's chart type,
// hot labels or data load.
class EtymologyWindowTest : public ::testing::Test {
protected:
    // TestApplication has to run before any widget exists. If the text fails to encode, the ASSERT
    // ends the test before a form is built over a missing file.
    void SetUp() override {
        TestApplication();
        const auto encoded = EncodeText(chartWords().plain());
        ASSERT_TRUE(encoded.has_value());
        WriteBytes(tmp_ / "resource/Etymology_enc.dat", *encoded);
        makeForm();
    }
    // Builds a form over the data file as it is at this moment; the last fixture test calls it
    // again after removing or replacing the file, so that each new form reads the new state. The
    // callbacks only count or record into fixture fields, which the tests then check.
    void makeForm() {
        TEtymologyForm::Context c;
        c.dataFile = tmp_ / "resource/Etymology_enc.dat";
        c.dialogs = &dialogs_;
        // Maps a 1-based word number of the learning file to words_, with an empty string outside
        // 1 to size. For example, n = 2 gives words_[1] = "prediction", n = 3 gives "happiness",
        // and n = 0 or n = 4 gives "".
        c.wordOf = [this](int n) { return n >= 1 && n <= static_cast<int>(words_.size()) ? words_[n - 1] : std::string(); };
        c.focusStudyWindow = [this] { ++studyFocus_; };
        c.chartTypeChanged = [this] { ++typeChanges_; };
        // Keeps the version the form reports once its data is loaded; the first test expects it to
        // be 7.
        c.dataLoaded = [this](int v) { version_ = v; };
        form_ = std::make_unique<TEtymologyForm>(std::move(c));
    }
    // Invalidates first because, as the first test shows, ShowEntry leaves a valid chart as it is.
    // The argument is a data slot found by headword, not a word number of the learning file.
    void show(const char* word) {
        form_->invalidate();
        form_->ShowEntry(slotOf(word), false);
    }
    // ensureData loads the data, so a slot can be looked up before any chart has been drawn. The
    // tests use this to build their expected currentEntry values.
    int slotOf(const char* word) {
        form_->ensureData();
        return form_->data().FindEntryByHeadword(word);
    }
    // Only hot labels visible within the form whose caption matches exactly are counted. Returns
    // null when there is none, which the tests use both with ASSERT_NE and as false.
    QLabel* labelCaptioned(const QString& caption) {
        for (int i = 0; i < kChartHotLabels; ++i)
            if (form_->hotLabel(i)->isVisibleTo(form_.get()) && form_->hotLabel(i)->text() == caption)
                return form_->hotLabel(i);
        return nullptr;
    }
    // A synthetic enter event at (2, 2) in the label, with the same point also mapped to form and
    // global coordinates. This is what fills relatedWords and starts the popup timer in the tests
    // below.
    void enter(QWidget* w) {
        QEnterEvent e(QPointF(2, 2), w->mapTo(form_.get(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &e);
    }
    void leave(QWidget* w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // Only the key press is sent, with no release; the form's reactions checked below follow from
    // the press alone.
    void press(QWidget* target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
    }
    // Only a left-button release at (5, 5) is sent to the widget named Image_forAthenaClick; each
    // such release advances the chart type by one step.
    void clickAthena() {
        QWidget* a = form_->findChild<QWidget*>("Image_forAthenaClick");
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(5, 5), a->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(a, &r);
    }
    // Does nothing unless VELTARA_TEST_SHOTS names a folder; the picture is saved there as
    // etymology_<name>.png.
    void snapshot(const QString& name) {
        const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
        if (!dir.isEmpty()) form_->grab().save(QString::fromLocal8Bit(dir) + "/etymology_" + name + ".png");
    }

    TempFolder tmp_;
    ScriptedDialogs dialogs_;
    // Word numbers 1, 2 and 3 of the learning file. "cat" has no etymology entry, so number 1
    // draws an empty chart.
    std::vector<std::string> words_ = {"cat", "prediction", "happiness"};
    int studyFocus_ = 0, typeChanges_ = 0, version_ = 0;
    std::unique_ptr<TEtymologyForm> form_;
};

TEST_F(EtymologyWindowTest, AWordOfTheLearningFileShowsItsChart) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral(" Etymology"));
    EXPECT_EQ(form_->size(), QSize(800, 600));
    form_->ShowEntry(2, true);  // "prediction", the second word of the file
    EXPECT_EQ(version_, 7);
    EXPECT_EQ(form_->currentEntry(), slotOf("prediction"));
    EXPECT_EQ(form_->originText(), "Latin");  // the family head is Indo-European: the word's own root counts
    ASSERT_NE(labelCaptioned(QStringLiteral("prediction")), nullptr);
    QLabel* title = labelCaptioned(QStringLiteral("prediction"));
    // The title label sits 20 pixels right of and 15 pixels below the first layout label's point.
    EXPECT_EQ(title->pos(), QPoint(form_->layout().labels[0].x + 20, form_->layout().labels[0].y + 15));
    EXPECT_FALSE(title->accessibleName().isEmpty());
    EXPECT_NE(labelCaptioned(QStringLiteral(" -ion ")), nullptr);
    EXPECT_NE(labelCaptioned(QStringLiteral(" pre- ")), nullptr);
    EXPECT_NE(labelCaptioned(QStringLiteral("<L> dicere")), nullptr);
    EXPECT_NE(labelCaptioned(QStringLiteral("<IE> deik-")), nullptr);

    // A valid chart is not drawn again until someone asks for a new one.
    form_->ShowEntry(3, true);
    // Entry 3 would be "happiness", yet the chart stays at "prediction" because it was still
    // valid.
    EXPECT_EQ(form_->currentEntry(), slotOf("prediction"));
    form_->invalidate();
    form_->ShowEntry(1, true);  // "cat" has no entry: an empty chart
    // 0 is what currentEntry reads when no entry is charted.
    EXPECT_EQ(form_->currentEntry(), 0);
    EXPECT_FALSE(labelCaptioned(QStringLiteral("prediction")));
    EXPECT_EQ(form_->originText(), "");
    // A word without an entry shows no message.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(EtymologyWindowTest, AHotLabelListsRelativesAndChoosingOneRedraws) {
    show("prediction");
    QLabel* root = labelCaptioned(QStringLiteral("<L> dicere"));
    ASSERT_NE(root, nullptr);
    enter(root);
    // "dictate" and "prediction" are the two entries whose root is dicere, listed in this order.
    EXPECT_EQ(form_->relatedWords(), (std::vector<std::string>{"dictate", "prediction"}));
    // The list is filled at once on entering, while the popup itself waits for a 77 ms single-shot
    // timer; the test calls showPopup directly instead of waiting for it.
    EXPECT_TRUE(form_->popupTimer()->isActive());
    EXPECT_EQ(form_->popupTimer()->interval(), 77);
    EXPECT_TRUE(form_->popupTimer()->isSingleShot());
    form_->showPopup();
    QStringList items;
    for (QAction* a : form_->popup()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("dictate"), QStringLiteral("prediction")}));
    // Triggering the first item redraws the chart for that word.
    form_->popup()->actions().at(0)->trigger();
    EXPECT_EQ(form_->currentEntry(), slotOf("dictate"));
    EXPECT_NE(labelCaptioned(QStringLiteral("dictate")), nullptr);

    // Leaving a label discards its list; the popup's items name homographs.
    show("embankment");
    QLabel* title = labelCaptioned(QStringLiteral("embankment"));
    ASSERT_NE(title, nullptr);
    enter(title);
    // embankment's parent is bank1, and a homograph appears as "bank(1)".
    EXPECT_EQ(form_->relatedWords(), (std::vector<std::string>{"bank(1)"}));
    leave(title);
    EXPECT_TRUE(form_->relatedWords().empty());
    EXPECT_FALSE(form_->popupTimer()->isActive());
    enter(title);
    form_->showPopup();
    ASSERT_EQ(form_->popup()->actions().size(), 1);
    form_->popup()->actions().at(0)->trigger();
    EXPECT_EQ(form_->currentEntry(), slotOf("bank1"));
    // The test pins bank1's slot to the exact number 20001.
    EXPECT_EQ(form_->currentEntry(), 20001);

    // A label without relatives builds no popup.
    show("biology");
    // The second root's label carries the "＆" prefix.
    QLabel* second = labelCaptioned(QStringLiteral("＆ <Gk> bios"));
    ASSERT_NE(second, nullptr);
    enter(second);
    // bios is the root of biology alone, so the list holds only the charted word itself.
    EXPECT_EQ(form_->relatedWords(), (std::vector<std::string>{"biology"}));
}

TEST_F(EtymologyWindowTest, TheGoddessCyclesFiveChartTypes) {
    // Starts from type 3; the five clicks then step through 4, 5, 1, 2 and back to 3.
    form_->restorePlacement(10, 20, 0, 3, QRect());
    show("happiness");
    // One row per click: the chart type reached and whether each named picture is visible. fx
    // picks sLabelFX_from over sLabel_from, which is checked as the opposite.
    struct Seen { int type; bool bg, white, rich, simple, simpleWhite, fx; };
    const Seen expected[] = {
        {4, false, true, false, false, true, false},
        {5, false, false, false, false, false, true},
        {1, true, false, true, false, false, false},
        {2, true, false, true, false, false, false},
        {3, true, false, false, true, false, false},
    };
    // Each click must redraw the same entry and recolour the title label with
    // ChartColoursOf(type).main.
    for (const auto& e : expected) {
        clickAthena();
        SCOPED_TRACE(e.type);
        EXPECT_EQ(form_->chartType(), e.type);
        EXPECT_EQ(form_->findChild<QWidget*>("Image_BG")->isVisibleTo(form_.get()), e.bg);
        EXPECT_EQ(form_->findChild<QWidget*>("Image_white")->isVisibleTo(form_.get()), e.white);
        EXPECT_EQ(form_->findChild<QWidget*>("Image_Athena_Rich")->isVisibleTo(form_.get()), e.rich);
        EXPECT_EQ(form_->findChild<QWidget*>("Image_Athena_Simple")->isVisibleTo(form_.get()), e.simple);
        EXPECT_EQ(form_->findChild<QWidget*>("Image_Athena_SimpleWhite")->isVisibleTo(form_.get()), e.simpleWhite);
        EXPECT_EQ(form_->findChild<QWidget*>("sLabelFX_from")->isVisibleTo(form_.get()), e.fx);
        EXPECT_EQ(form_->findChild<QWidget*>("sLabel_from")->isVisibleTo(form_.get()), !e.fx);
        EXPECT_EQ(form_->currentEntry(), slotOf("happiness"));  // drawn again in the new colours
        // happiness has no root of its own; its parent chain happiness, happy, hap ends at the ON
        // root, and the test expects "Old Norse".
        EXPECT_EQ(form_->originText(), "Old Norse");
        EXPECT_EQ(labelCaptioned(QStringLiteral("happiness"))->styleSheet(),
                  QStringLiteral("color: %1; background: transparent;").arg(ChartColoursOf(e.type).main.name()));
    }
    // One chartTypeChanged call for each of the five clicks.
    EXPECT_EQ(typeChanges_, 5);

    // Saved values: a file that ends after the window's place gives type 3.
    form_->restorePlacement(10, 20, 0, std::nullopt, QRect());
    // No saved chart type falls back to 3.
    EXPECT_EQ(form_->chartType(), 3);
    // A saved type of 5 and an option value of 7 are kept as given.
    form_->restorePlacement(10, 20, 7, 5, QRect());
    EXPECT_EQ(form_->chartType(), 5);
    EXPECT_EQ(form_->optionValue(), 7);
    // Without a saved position the window is centred in the given rectangle: QRect(0, 0, 1000,
    // 800).center() is (499, 399), minus half of 800 by 600 gives (99, 99). The type also falls
    // back to 3 even though 5 is passed.
    form_->restorePlacement(std::nullopt, std::nullopt, 7, 5, QRect(0, 0, 1000, 800));
    EXPECT_EQ(form_->chartType(), 3);
    EXPECT_EQ(form_->pos(), QRect(0, 0, 1000, 800).center() - QPoint(400, 300));
}

TEST_F(EtymologyWindowTest, KeysHintsAndSearch) {
    show("prediction");
    // The window is shown so that the visibility checks and the Escape key have an effect.
    form_->show();
    auto* searchBox = form_->findChild<QLineEdit*>("sEdit_search");
    press(searchBox, Qt::Key_Space);
    // Space in the search box calls focusStudyWindow once.
    EXPECT_EQ(studyFocus_, 1);

    searchBox->setText(QStringLiteral("bank"));  // the first homograph
    press(searchBox, Qt::Key_Return);
    EXPECT_EQ(form_->currentEntry(), slotOf("bank1"));
    searchBox->setText(QStringLiteral("happy"));
    press(searchBox, Qt::Key_Enter);
    EXPECT_EQ(form_->currentEntry(), slotOf("happy"));
    searchBox->setText(QStringLiteral("trans-"));  // an affix shows the first word that has it
    press(searchBox, Qt::Key_Return);
    EXPECT_EQ(form_->currentEntry(), slotOf("transport"));
    searchBox->setText(QStringLiteral("nothing"));
    press(searchBox, Qt::Key_Return);
    // A search without a match leaves the transport chart in place.
    EXPECT_EQ(form_->currentEntry(), slotOf("transport"));

    // Escape over a label with relatives keeps the window; elsewhere it closes it.
    QLabel* root = labelCaptioned(QStringLiteral("<L> portare"));
    ASSERT_NE(root, nullptr);
    enter(root);
    ASSERT_FALSE(form_->relatedWords().empty());
    press(searchBox, Qt::Key_Escape);
    EXPECT_TRUE(form_->isVisible());
    leave(root);
    press(searchBox, Qt::Key_Escape);
    EXPECT_FALSE(form_->isVisible());

    // Hints: day counts 1 to 4 show them, 5 on not.
    for (int days : {1, 4, 5, 30}) {
        form_->setDayCount(days);
        form_->show();
        for (const char* name : {"Label_remark", "Label_remark2", "Label_remark3"})
            EXPECT_EQ(form_->findChild<QLabel*>(name)->isVisible(), days < 5) << days << name;
        // Hidden after each count, so the next show applies the next day count afresh.
        form_->hide();
    }
    EXPECT_EQ(form_->findChild<QLabel*>("Label_remark")->text(),
              QStringLiteral("※濃い文字にカーソルを合わせると、同語源の単語を検索できます"));
}

TEST_F(EtymologyWindowTest, WithoutADataFileChartsAreEmptyAndADamagedOneIsReportedOnce) {
    // With no data file, the charts stay empty and no message is shown.
    std::filesystem::remove(tmp_ / "resource/Etymology_enc.dat");
    makeForm();
    form_->ShowEntry(2, true);
    EXPECT_EQ(form_->currentEntry(), 0);
    EXPECT_TRUE(dialogs_.shown.empty());

    // A file that encodes and decodes but holds no usable entries.
    WriteBytes(tmp_ / "resource/Etymology_enc.dat", *EncodeText("\xEF\xBB\xBF" "7\r\nx\r\n"));
    makeForm();
    for (int i = 0; i < 2; ++i) {
        form_->invalidate();
        // invalidate before each call forces a second load attempt, yet only one message is shown.
        form_->ShowEntry(2, true);
    }
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // The message names the data file.
    EXPECT_NE(dialogs_.shown[0].find("Etymology_enc.dat"), std::string::npos);
    EXPECT_EQ(form_->currentEntry(), 0);
}

// Pictures of five kinds of chart in two chart types, for looking at
// (VELTARA_TEST_SHOTS=<folder>); every word's chart is also checked to draw.
TEST_F(EtymologyWindowTest, ChartsOfFiveShapes) {
    const char* words[] = {"prediction", "happiness", "biology", "transporter", "cat"};
    for (int type : {3, 5}) {
        // Sets chart types 3 and 5 directly through restorePlacement, at position (0, 0).
        form_->restorePlacement(0, 0, 0, type, QRect());
        for (const char* w : words) {
            show(w);
            EXPECT_EQ(form_->currentEntry(), std::string(w) == "cat" ? 0 : slotOf(w)) << w;
            // Only "cat" has no labels; every other word must lay out at least one.
            EXPECT_EQ(form_->layout().labels.empty(), std::string(w) == "cat") << w;
            snapshot(QStringLiteral("%1_type%2").arg(QLatin1String(w)).arg(type));
        }
    }
}

}  // namespace

namespace {

// The shipped data drives the window: words of the basic list get charts with
// hot labels, and choosing a relative from a popup list redraws (pictures with
// VELTARA_TEST_SHOTS=<folder>).
TEST(EtymologyWindowShipped, ChartsOfShippedWordsDrawAndLeadToRelatives) {
    // Reads the data that ships with the source tree. wordOf returns nothing because ShowEntry
    // gets slots found by headword, not word numbers of a learning file.
    TestApplication();
    ScriptedDialogs dialogs;
    TEtymologyForm::Context c;
    c.dataFile = std::filesystem::path(VELTARA_SOURCE_DIR) / "data" / "resource" / "Etymology_enc.dat";
    c.dialogs = &dialogs;
    c.wordOf = [](int) { return std::string(); };
    c.focusStudyWindow = [] {};
    c.chartTypeChanged = [] {};
    c.dataLoaded = [](int) {};
    TEtymologyForm form(std::move(c));
    form.ensureData();
    ASSERT_FALSE(form.data().empty());
    const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
    for (const char* w : {"transport", "construction", "happiness", "biology", "careful", "bank"}) {
        SCOPED_TRACE(w);
        const int slot = form.data().FindEntryByHeadword(w);
        // Each listed headword must exist in the shipped data.
        ASSERT_GT(slot, 0);
        form.invalidate();
        form.ShowEntry(slot, false);
        EXPECT_EQ(form.currentEntry(), slot);
        EXPECT_FALSE(form.layout().labels.empty());
        if (!dir.isEmpty()) form.grab().save(QString::fromLocal8Bit(dir) + "/shipped_" + QLatin1String(w) + ".png");
    }
    // Loading and drawing the shipped data shows no message.
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
