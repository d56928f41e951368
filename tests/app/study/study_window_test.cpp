// The study window driven by real key events, over a real study session and
// real files in a temporary program and data folder. Time advances only when
// a test says so; message boxes are answered by a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AppServices.h"
#include "store/catalogue.h"
#include "store/file_codes.h"
#include "store/folders.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/tango.h"
#include "store/text_codec.h"
#include "util/text_file.h"
#include "files/FilesWindows.h"
#include "study/MainForm.h"
#include "study/Skins.h"
#include "study/study_session.h"

using namespace veltara;
using namespace veltara::app;
namespace fs = std::filesystem;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "study_window_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    // Never destroyed: pictures and fonts cached in statics must not outlive it.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct ScriptedDialogs : Dialogs {
    std::vector<std::string> shown;
    std::deque<bool> answers;  // for confirm; true when empty
    bool next() {
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back("error:" + t); }
    bool confirm(const std::string& t) override {
        shown.push_back(t);
        return next();
    }
};

struct RecordingSound : SoundOutput {
    std::vector<std::string> played;
    void playSound(const std::string& name) override { played.push_back(name); }
    int count(const std::string& name) const { return int(std::count(played.begin(), played.end(), name)); }
};

struct FixedClock : Clock {
    DateTime at{{2026, 12, 16}, 10, 0, 0};
    mutable int64_t ms = 0;
    DateTime now() const override { return at; }
    int64_t elapsedMs() const override { return ms += 13; }
};

struct Word {
    std::string word, meaning;
};

const Date kToday{2026, 12, 16};

class StudyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(root_.isValid());
        program_ = fs::path(root_.path().toStdString()) / "program";
        data_ = program_ / "user";
        fs::create_directories(program_ / "resource");
        for (const char* sub : {"FileInfo", "record", "setting"}) fs::create_directories(data_ / sub);
        std::ofstream(program_ / "UserDirectory.dat") << FolderText(data_) << "\r\n";
        catalogue_.ReleaseNumber = 801;
        catalogue_.FileManager = "OFF";
        services_.programFolder = QString::fromStdString(FolderText(program_));
        services_.dialogs = &dialogs_;
        services_.sound = &sound_;
        services_.voice = &voice_;
        services_.character = &character_;
        services_.clock = &clock_;
        services_.random = &random_;
    }

    StorePaths paths() const {
        StorePaths p;
        p.Program = ProgramFolder(program_);
        p.Data = data_;
        return p;
    }

    // A maker learning file in its slot, switched on, with the given norm.
    void addFile(const std::string& code, const std::string& title, const std::vector<Word>& words, int order,
                 int norm, int glimpse) {
        std::string plain = "#201\r\n";
        for (size_t i = 0; i < words.size(); ++i)
            plain += std::to_string(i + 1) + "\t" + words[i].word + "\t\t\t" + words[i].meaning + "\r\n";
        const auto disguised = EncodeText(plain);
        ASSERT_TRUE(disguised.has_value());
        std::ofstream(program_ / "resource" / (code + "_enc.dat"), std::ios::binary) << *disguised;
        const int slot = CodeToSlot(code);
        TDBF& e = catalogue_.Slot(slot);
        e.Code = code;
        e.Version = 201;
        e.OnOff = "ON";
        e.Order = std::to_string(order);
        e.Title = title;
        e.TangoTotal = int(words.size());
        e.DBTangoTotal = int(words.size());
        e.PopUpDate = "";
        SaveCatalogue(paths(), catalogue_);
        offered_[code] = int(words.size());
        writeSiteCatalogue();

        TUD tud;
        SettingsContext ctx;
        ctx.code = code;
        ctx.releaseNumber = 801;
        ctx.today = kToday;
        ctx.random = &random_;
        DefaultSettings(tud, ctx, true);
        tud.Norm = norm;
        tud.Glimpse = glimpse;
        tud.Wait = 0;
        tud.QRT = 0;
        tud.ShowEveryTime = 0;
        tud.SpeechMode = 0;
        tud.PRO2 = 0;
        tud.StartDate = "2026/12/01";
        SaveSettings(data_, tud, ctx);
        // A file without records starts over with default settings: give it
        // the records of a file whose words are all new.
        writeRecords(code, words, 0);
    }

    // The distribution server's catalogue as the bundled site ships it,
    // offering the files of this test.
    void writeSiteCatalogue() {
        std::string text = "Veltara\r\n801\r\n";
        for (int slot = 1; slot <= kMakerSlots; ++slot) {
            const std::string code = SlotToCode(slot);
            const auto it = offered_.find(code);
            const std::string n = it == offered_.end() ? "0" : std::to_string(it->second);
            const std::string version = it == offered_.end() ? "0" : "201";
            for (const std::string& l : {std::string("--------"), std::string("Code"), code, std::string("Version"),
                                         version, std::string("Title"), code, std::string("k1"), std::string("v1"),
                                         std::string("k2"), std::string("v2"), std::string("TangoTotal"), n,
                                         std::string("DBTangoTotal"), n})
                text += l + "\r\n";
        }
        text += "--------\r\nENG_Quote_enc\r\n201\r\nEtymology_enc\r\n201\r\n";
        std::ofstream(data_ / kSiteCatalogueFile, std::ios::binary) << text;
    }

    // Every word in stage 2 at level 6, answered yesterday and next due in four days.
    static void stage2DueInFourDays(TTango& t) {
        t.Stage = 2;
        t.Level = 6;
        t.AskedCount = 6;
        t.DateHistory = "2026/12/15[6]";
        t.DateHistoryLength = 1;
        t.NextDate = "2026/12/20";
    }

    // Writes a record file in which word `n` (if any) is a mastered (stage 3)
    // word due today and the others are new.
    void writeRecords(const std::string& code, const std::vector<Word>& words, int n,
                      const std::function<void(TTango&)>& shape = {}) {
        std::string text = "\xEF\xBB\xBF";
        for (size_t i = 0; i < words.size(); ++i) {
            TTango t;
            t.Number = int(i + 1);
            t.Word = words[i].word;
            t.Stage = 1;
            t.StarX = 10;
            t.StarY = 10;
            if (int(i + 1) == n) {
                t.Stage = 3;
                t.Level = 10;
                t.AskedCount = 12;
                t.NextDate = "2026/12/16";
            }
            if (shape) shape(t);
            text += FormatRecordLine(t) + "\r\n";
        }
        std::ofstream(data_ / "record" / ("Record_" + code + ".dat"), std::ios::binary) << text;
    }

    // With VELTARA_TEST_SHOTS set, pictures of the window go there (for looking, not checking).
    void snapshot(QWidget* w, const char* name) const {
        const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
        if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }

    void open() {
        paths_ = paths();
        form_ = std::make_unique<TMainForm>(services_, paths_);
        form_->setAutoTick(false);
        QObject::connect(form_.get(), &TMainForm::finished, [this] { finished_ = true; });
        form_->show();
        form_->startStudy();
        QApplication::processEvents();
    }

    QString text(const char* name) const {
        auto* l = form_->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    void key(int k, const QString& t = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QKeyEvent press(QEvent::KeyPress, k, m, t);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, m, t);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
    void typeText(const std::string& s) {
        for (char c : s) key(Qt::Key_A + (c - 'a'), QString(QChar(c)));
    }
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) form_->advance(13);
        QApplication::processEvents();
    }
    // The option number whose word belongs to the meaning asked.
    int rightOption(const std::vector<Word>& words) const {
        const QString q = text("sLabel_Q").trimmed();
        for (const Word& w : words)
            if (q == QString::fromStdString(w.meaning))
                for (int i = 1; i <= 3; ++i)
                    if (text(("sLabel_Op" + std::to_string(i)).c_str()).trimmed() == QString::fromStdString(w.word))
                        return i;
        return 0;
    }
    std::vector<std::string> recordLines(const std::string& code) const {
        const fs::path file = data_ / "record" / ("Record_" + code + ".dat");
        if (!fs::exists(file)) return {};
        return ReadRecordFileLines(file);
    }

    QTemporaryDir root_;
    StorePaths paths_;
    fs::path program_, data_;
    Catalogue catalogue_;
    std::map<std::string, int> offered_;
    ScriptedDialogs dialogs_;
    RecordingSound sound_;
    SilentVoice voice_;
    AbsentCharacter character_;
    FixedClock clock_;
    SeededRandom random_{7};
    AppServices services_;
    std::unique_ptr<TMainForm> form_;
    bool finished_ = false;
};

const std::vector<Word> kAnimals = {
    {"lion", "ライオン"}, {"zebra", "シマウマ"}, {"camel", "ラクダ"}, {"otter", "カワウソ"}, {"raven", "ワタリガラス"}};

TEST_F(StudyWindowTest, FirstKeyStartsRightAndWrongAnswersAndTheNormEndsTheFileWithRecordsSaved) {
    addFile("TT", "動物", kAnimals, 1, 2, 0);
    open();
    EXPECT_EQ(text("sLabel_Q"), QStringLiteral("+++ 動物 +++"));
    EXPECT_TRUE(text("sLabel_Input").startsWith(QStringLiteral("何かキーを押すとスタートします")));
    EXPECT_FALSE(form_->findChild<QWidget*>("sGroupBox_Title")->isVisible());

    key(Qt::Key_A, "a");  // the first key starts the questions
    tick();               // options appear with the first tick when Wait is 0
    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1) << text("sLabel_Q").toStdString();
    key(Qt::Key_0 + right, QString::number(right));
    tick();
    EXPECT_EQ(sound_.count("CORRECT"), 1);
    EXPECT_FALSE(text("sPanel_Op1M").trimmed().isEmpty()) << "meanings show after judging";
    snapshot(form_.get(), "right_answer");

    // Tab moves the learning panel on to the related words of the word just asked.
    key(Qt::Key_Tab);
    auto* tabs = form_->findChild<QTabWidget*>("sPageControl1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    auto* related = form_->findChild<QTreeWidget*>("TreeView_R");
    ASSERT_GE(related->topLevelItemCount(), 1);
    const QString askedWord = text(("sLabel_Op" + std::to_string(right)).c_str()).trimmed();
    EXPECT_TRUE(related->topLevelItem(0)->text(0).startsWith(askedWord + QStringLiteral(" （ ")))
        << related->topLevelItem(0)->text(0).toStdString();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // A skin chosen from the menu is kept with the file's settings.
    form_->menuAction("smZeus")->trigger();
    EXPECT_EQ(form_->currentSkin(), QStringLiteral("Zeus"));
    EXPECT_EQ(form_->session()->settings().SkinName, "Zeus");

    key(Qt::Key_Return);  // next question
    tick();
    const int right2 = rightOption(kAnimals);
    ASSERT_GE(right2, 1);
    const int wrong = right2 % 3 + 1;
    key(Qt::Key_0 + wrong, QString::number(wrong));
    tick();
    EXPECT_EQ(sound_.count("WRONG"), 1);
    snapshot(form_.get(), "wrong_answer_zeus");

    // The norm of two questions is used up: the next key ends the file, which
    // saves the records, and with no file left the program ends.
    key(Qt::Key_Return);
    for (int i = 0; i < 400 && !finished_; ++i) tick();
    EXPECT_TRUE(finished_) << text("sLabel_Input").toStdString() << " / " << text("sLabel_Q").toStdString()
                           << " / norm " << text("sLabel_Norm").toStdString() << " / dialogs " << dialogs_.shown.size();
    const auto lines = recordLines("TT");
    ASSERT_EQ(lines.size(), kAnimals.size());
    int asked = 0;
    for (const auto& l : lines) {
        TTango t;
        ParseRecordLine(l, t, "Record_TT.dat", 1);
        asked += t.AskedCount;
    }
    EXPECT_EQ(asked, 2);
    const auto settingsLines = ReadTextLines(data_ / "setting" / "Setting_TT.dat");
    ASSERT_GE(settingsLines.size(), 6u);
    EXPECT_EQ(settingsLines[5], "Zeus");
}

TEST_F(StudyWindowTest, TypedAnswerOfAMasteredWordIsAcceptedAsItIsTyped) {
    addFile("TT", "動物", kAnimals, 1, 5, 1);
    writeRecords("TT", kAnimals, 4);  // otter: stage 3, due today
    open();
    key(Qt::Key_A, "a");
    tick();
    EXPECT_EQ(text("sLabel_Q").trimmed(), QStringLiteral("カワウソ"));
    EXPECT_TRUE(form_->findChild<QWidget*>("sPanel_glimpse")->isVisible());
    EXPECT_EQ(text("sLabel_Op1"), QStringLiteral("    o****"));
    typeText("otx");
    key(Qt::Key_Backspace);  // takes back exactly one letter
    typeText("t");
    EXPECT_EQ(text("sLabel_Input"), QStringLiteral("ott_"));
    snapshot(form_.get(), "typing_question");
    typeText("er");  // the whole word submits at once
    tick();
    snapshot(form_.get(), "typing_answered");

    // The level picture lists the file's words at the word's level.
    for (int i = 0; i < 100; ++i) tick();  // the panel fills after the ticker's delay
    QString listCaption;
    QStringList listed;
    QTimer::singleShot(150, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("SelectionForm")) return;
        listCaption = modal->windowTitle();
        auto* tree = modal->findChild<QTreeWidget*>("TntTreeView");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i) listed << root->child(i)->text(0);
        modal->findChild<QPushButton*>("sButton_close")->click();
    });
    QWidget* zodiac = form_->findChild<QWidget*>("ImageZodiacM");
    ASSERT_TRUE(zodiac && zodiac->isVisible());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), zodiac->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(zodiac, &release);
    EXPECT_EQ(listCaption, QStringLiteral("習熟レベル 10 の単語"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("otter （ カワウソ ）")});
    EXPECT_EQ(sound_.count("CORRECT"), 1);
    EXPECT_EQ(text("sLabel_Op1").trimmed(), QStringLiteral("otter"));
}

// The window manager may activate the window before any control was given the
// focus; the keyboard focus must not land on an option button then, or Space
// (which the loop leaves to the focused control before the start) "clicks" it.
TEST_F(StudyWindowTest, SpaceBeforeTheStartClicksNoOptionButtonAfterTheWindowIsActivated) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    if (QWidget* f = form_->focusWidget()) f->clearFocus();
    form_->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form_->isActiveWindow());
    QWidget* focused = QApplication::focusWidget();
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(focused, form_->findChild<QWidget*>(QStringLiteral("sBitBtn_Op%1").arg(i)))
            << "option button " << i << " took the focus";

    key(Qt::Key_Space, " ");
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.front();
    EXPECT_TRUE(text("sLabel_Input").startsWith(QStringLiteral("何かキーを押すとスタートします")));
    key(Qt::Key_A, "a");
    tick();
    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1) << "the first key starts the questions";
    // The loop itself still puts the focus on the right option after an answer.
    key(Qt::Key_0 + right, QString::number(right));
    tick();
    EXPECT_EQ(QApplication::focusWidget(), form_->findChild<QWidget*>(QStringLiteral("sBitBtn_Op%1").arg(right)));
    EXPECT_TRUE(dialogs_.shown.empty());
}

// The cover over the tab sheets must leave the whole tab bar, labels included,
// uncovered in every skin.
TEST_F(StudyWindowTest, TheSheetCoverLeavesTheTabLabelsWholeInEverySkin) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    auto* tabs = form_->findChild<QTabWidget*>("sPageControl1");
    QWidget* cover = form_->findChild<QWidget*>("sPanel_cover");
    ASSERT_TRUE(tabs && cover);
    ASSERT_TRUE(cover->isVisible()) << "the cover is up until the first answer";
    QTabBar* bar = tabs->tabBar();
    auto checkBar = [&] {
        const int barBottom = bar->mapTo(cover->parentWidget(), QPoint(0, bar->height())).y();
        EXPECT_GE(cover->geometry().top(), barBottom);
        for (int t = 0; t < bar->count(); ++t) {
            const QRect r = bar->tabRect(t);
            EXPECT_GE(r.height(), bar->fontMetrics().height() + 4) << "tab " << t;
            EXPECT_LE(r.bottom(), bar->height() - 1) << "tab " << t;
        }
    };
    for (int i = 0; i < Skins::count(); ++i) {
        const SkinInfo& skin = Skins::all()[i];
        SCOPED_TRACE(skin.name);
        form_->menuAction(QLatin1String(skin.menuItem))->trigger();
        QApplication::processEvents();
        checkBar();
    }
    // The bar can come out taller than its hint once it is laid out on a real
    // screen (fonts, style); the cover follows the bar it really has.
    bar->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 34px; }"));
    QApplication::processEvents();
    ASSERT_GE(bar->height(), 34);
    checkBar();
}

TEST_F(StudyWindowTest, EscAsksBeforeQuittingAndNoKeepsStudying) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_1, "1");
    tick();
    dialogs_.answers = {false, true};
    key(Qt::Key_Escape);
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back(), "Veltara を終了しますか？");
    EXPECT_FALSE(finished_);
    key(Qt::Key_Escape);
    for (int i = 0; i < 400 && !finished_; ++i) tick();
    EXPECT_TRUE(finished_);
    EXPECT_EQ(recordLines("TT").size(), kAnimals.size()) << "quitting saves the records";
}

TEST_F(StudyWindowTest, AFileOfTwoWordsIsRefusedAndTheNextFileOpens) {
    addFile("TT", "少ない", {{"lion", "ライオン"}, {"zebra", "シマウマ"}}, 1, 5, 0);
    addFile("DT", "動物", kAnimals, 2, 5, 0);
    open();
    for (int i = 0; i < 10 && text("sLabel_Q") != QStringLiteral("+++ 動物 +++"); ++i) tick();
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.front(),
              "学習ファイル【 少ない 】のデータが少なすぎます。最低でも 3 つのデータがないと起動できません。");
    EXPECT_EQ(text("sLabel_Q"), QStringLiteral("+++ 動物 +++"));
    EXPECT_TRUE(text("sLabel_Input").startsWith(QStringLiteral("何かキーを押すとスタートします")));
    EXPECT_FALSE(finished_);
}

}  // namespace

namespace {

TEST_F(StudyWindowTest, NothingToAskShowsTheForecastWindowAndItsReminderEntry) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    addFile("TT", "動物", kAnimals, 1, 5, 1);
    // Every word in stage 2, next due in four days.
    writeRecords("TT", kAnimals, 0, stage2DueInFourDays);
    QString caption, next;
    bool sawWindow = false;
    QTimer::singleShot(0, [&] {
        // Runs once the modal window is up.
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("NoWordForm")) return;
            sawWindow = true;
            caption = modal->windowTitle();
            if (auto* l = modal->findChild<QLabel*>("sLabel_next")) next = l->text();
            snapshot(modal, "no_questions");
            modal->findChild<QPushButton*>("sButton_end")->click();
        });
    });
    open();
    for (int i = 0; i < 50 && !finished_; ++i) {
        QApplication::processEvents();
        tick();
    }
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(sawWindow);
    EXPECT_EQ(caption, QStringLiteral("+++ 動物 +++"));
    EXPECT_TRUE(next.startsWith(QStringLiteral("次回 ･･･ "))) << next.toStdString();
    EXPECT_TRUE(finished_) << "終了 ends the file and, with no other file, the program";
    QFile entry(config.path() + "/autostart/Veltara_tray.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << "the reminder box is checked by default";
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + QString::fromStdString(FolderText(program_)).chopped(1) +
                              QStringLiteral("/Veltara_tray\"")))
        << text.toStdString();
}

}  // namespace

namespace {

TEST_F(StudyWindowTest, ALapsedWordIsListedInTheNoticeAndStartsOver) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    writeRecords("TT", kAnimals, 0, [](TTango& t) {
        if (t.Word == "zebra") {
            t.Level = 3;
            t.AskedCount = 4;
            t.Lapsed = true;
        }
    });
    QStringList top, middle, bottom;
    bool topEnabled = true, middleEnabled = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("NoticeForm")) return;
            auto children = [&](const char* name, QStringList& out, bool* enabled) {
                auto* t = modal->findChild<QTreeWidget*>(name);
                QTreeWidgetItem* root = t->topLevelItem(0);
                for (int i = 0; root && i < root->childCount(); ++i) out << root->child(i)->text(0);
                if (enabled) *enabled = t->isEnabled();
            };
            children("TreeView_Stage2OK", top, &topEnabled);
            children("TreeView_StageNG", middle, &middleEnabled);
            children("TreeView_Limbo", bottom, nullptr);
            snapshot(modal, "notice");
            modal->findChild<QPushButton*>("sButton_close")->click();
        });
    });
    open();
    for (int i = 0; i < 20 && middle.isEmpty(); ++i) tick();
    EXPECT_EQ(middle, QStringList{QStringLiteral(" 【Stage 1】 zebra （ シマウマ ）")});
    EXPECT_TRUE(middleEnabled);
    EXPECT_EQ(top, QStringList{QStringLiteral(" nothing")});
    EXPECT_FALSE(topEnabled);
    EXPECT_EQ(bottom, QStringList{QStringLiteral(" nothing")});
    EXPECT_GE(sound_.count("NOTICE"), 1);
    // The record file already holds the restart.
    const auto lines = recordLines("TT");
    ASSERT_EQ(lines.size(), kAnimals.size());
    TTango zebra;
    ParseRecordLine(lines[1], zebra, "Record_TT.dat", 2);
    EXPECT_EQ(zebra.Level, 0);
    EXPECT_EQ(zebra.ResetCount, 1);
    EXPECT_TRUE(text("sLabel_Input").startsWith(QStringLiteral("何かキーを押すとスタートします")));
}

}  // namespace

namespace {

TEST_F(StudyWindowTest, UncheckingTheReminderKeepsTheEntryWhileAnotherFileHasOne) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir().mkpath(config.path() + "/autostart");
    const QString entryPath = config.path() + "/autostart/Veltara_tray.desktop";
    {
        QFile f(entryPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\n");
    }
    // DT is not studied today but still wants its reminder.
    TDBF& dt = catalogue_.Slot(CodeToSlot("DT"));
    dt.Code = "DT";
    dt.PopUp = "ON";
    dt.PopUpDate = "2026/12/24 10:00:00";
    addFile("TT", "動物", kAnimals, 1, 5, 1);
    writeRecords("TT", kAnimals, 0, stage2DueInFourDays);
    bool sawWindow = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("NoWordForm")) return;
            sawWindow = true;
            auto* box = modal->findChild<QCheckBox*>("sCheckBox_popup");
            if (box->isChecked()) box->click();
            modal->findChild<QPushButton*>("sButton_end")->click();
        });
    });
    open();
    for (int i = 0; i < 50 && !finished_; ++i) tick();
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(sawWindow);
    EXPECT_TRUE(QFile::exists(entryPath));
}

// The file manager is no longer skipped: it opens before the first file while
// its switch is on, "学習開始" goes on to study, "終了" ends the program, and
// the menu opens it again with "ＯＫ".
TEST_F(StudyWindowTest, TheFileManagerOpensAtTheStartAndFromTheMenu) {
    for (const bool finish : {false, true}) {
        finished_ = false;
        addFile("TT", "動物", kAnimals, 1, 5, 1);
        catalogue_.FileManager = "ON";
        SaveCatalogue(paths(), catalogue_);
        QString startCaption;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(50, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || modal->objectName() != QLatin1String("FileManagerForm")) return;
                startCaption = modal->findChild<QPushButton*>("sButton_OK")->text();
                modal->findChild<QPushButton*>(finish ? "sButton_fin" : "sButton_OK")->click();
            });
        });
        open();
        for (int i = 0; i < 50 && startCaption.isEmpty(); ++i) QApplication::processEvents();
        for (int i = 0; i < 20 && !finished_; ++i) tick();
        EXPECT_EQ(startCaption, QStringLiteral("学習開始"));
        if (finish) {
            EXPECT_TRUE(finished_) << "終了 at the start ends the program";
            continue;
        }
        ASSERT_TRUE(form_->session()->flags().waitingForStart);
        for (const char* item : {"smFileManager", "smUserFile", "smVersionCheck"})
            EXPECT_TRUE(form_->menuAction(QLatin1String(item))->isEnabled()) << item;
        QString menuCaption;
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("FileManagerForm")) return;
            menuCaption = modal->findChild<QPushButton*>("sButton_OK")->text();
            modal->findChild<QPushButton*>("sButton_OK")->click();
        });
        form_->menuAction(QStringLiteral("smFileManager"))->trigger();
        EXPECT_EQ(menuCaption, QStringLiteral("ＯＫ"));
        form_.reset();
    }
}

// After an import the program ends at once, so the records of the open file
// in memory never overwrite the imported ones.
TEST_F(StudyWindowTest, AnImportEndsTheProgramWithoutSavingOverIt) {
    addFile("TT", "動物", kAnimals, 1, 5, 1);
    const fs::path copy = fs::path(root_.path().toStdString()) / "usb" / "user";
    fs::create_directories(copy / "record");
    std::ofstream(copy / "record" / "Record_TT.dat", std::ios::binary) << "imported records";
    open();
    ASSERT_TRUE(form_->session()->flags().waitingForStart);
    RecordTransferHooks& hooks = form_->filesWindows()->userFilesHooks();
    hooks.chooseFolder = [&](const std::string&) -> std::optional<fs::path> { return copy; };
    hooks.now = DateTime{{2026, 12, 16}, 10, 0, 0};
    QTimer::singleShot(50, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("UserFilesForm"))
            modal->findChild<QPushButton*>("sButton_import")->click();
    });
    form_->menuAction(QStringLiteral("smUserFile"))->trigger();
    for (int i = 0; i < 200 && !finished_; ++i) tick();
    EXPECT_TRUE(finished_);
    EXPECT_EQ(dialogs_.shown.back(), kRestartMessage);
    std::ifstream in(data_ / "record" / "Record_TT.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "imported records");
}

// An export in the middle of a file carries the answers given so far.
TEST_F(StudyWindowTest, AnExportHoldsTheRecordsOfTheOpenFile) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1);
    key(Qt::Key_0 + right, QString::number(right));
    tick();
    const std::vector<std::string> before = recordLines("TT");
    const fs::path usb = fs::path(root_.path().toStdString()) / "usb";
    fs::create_directories(usb);
    form_->filesWindows()->userFilesHooks().chooseFolder = [&](const std::string&) -> std::optional<fs::path> {
        return usb;
    };
    QTimer::singleShot(50, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("UserFilesForm")) return;
        modal->findChild<QPushButton*>("sButton_export")->click();
        modal->findChild<QPushButton*>("sButton_OK")->click();
    });
    form_->menuAction(QStringLiteral("smUserFile"))->trigger();
    const std::vector<std::string> exported = ReadRecordFileLines(usb / "user" / "record" / "Record_TT.dat");
    EXPECT_NE(exported, before) << "the answer is in the copy";
    EXPECT_EQ(exported, recordLines("TT"));
    EXPECT_FALSE(finished_);
}

}  // namespace
