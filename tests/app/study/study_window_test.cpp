// The study window driven by real key events, over a real study session and
// real files in a temporary program and data folder. Time advances only when
// a test says so; message boxes are answered by a script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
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
#include <utility>
#include <vector>

#include "app/platform/AppServices.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/tango.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"
#include "app/files/FilesWindows.h"
#include "app/study/MainForm.h"
#include "app/etymology/EtymologyForm.h"
#include "core/etymology/etymology_data.h"
#include "app/study/Skins.h"
#include "core/study/study_session.h"
#include "core/study/question_rules.h"
#include "app/preferences/PreferencesForm.h"
#include "app/training/QRForm.h"
#include "app/speech/PronunciationPainter.h"
#include "core/speech/speech_form.h"
#include "core/speech/speech_service.h"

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
    Word(std::string w, std::string m, std::string p = {})
        : word(std::move(w)), meaning(std::move(m)), pronunciation(std::move(p)) {}
    std::string word, meaning, pronunciation;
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
                 int norm, int glimpse, const std::function<void(TUD&)>& adjust = {}) {
        std::string plain = "#201\r\n";
        for (size_t i = 0; i < words.size(); ++i)
            plain += std::to_string(i + 1) + "\t" + words[i].word + "\t" + words[i].pronunciation + "\t\t" +
                     words[i].meaning + "\r\n";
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
        tud.PRO1 = 0;
        tud.PRO2 = 0;
        if (adjust) adjust(tud);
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

    // Runs `look` on the modal window of that name once it is up.
    static void whenModal(const char* name, std::function<void(QWidget*)> look) {
        QTimer::singleShot(0, [name, look] {
            QTimer::singleShot(50, [name, look] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal->objectName() == QLatin1String(name)) look(modal);
            });
        });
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

// A slip of the finger: Ctrl+Z (or the menu item) right after an answer
// takes it back and asks the same word again; while a question waits for its
// answer there is nothing to take back and Ctrl+Z changes nothing.
TEST_F(StudyWindowTest, CtrlZTakesBackTheLastAnswerAndAsksTheWordAgain) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    QAction* undo = form_->menuAction("smUndo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("直前の解答を取り消す"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_FALSE(undo->isEnabled());
    const auto sumOf = [this](int TTango::*field) {
        int n = 0;
        const WordTable& t = form_->session()->wordTable();
        for (int w = 1; w <= t.TangoTotal; ++w) n += t[w].*field;
        return n;
    };
    const QString ctrlZ(QChar(0x1a));

    key(Qt::Key_A, "a");
    tick();
    const QString question = text("sLabel_Q");
    EXPECT_FALSE(undo->isEnabled());
    key(Qt::Key_Z, ctrlZ, Qt::ControlModifier);  // waiting for the answer: nothing to undo
    EXPECT_TRUE(form_->session()->flags().answerPending);
    EXPECT_EQ(text("sLabel_Q"), question);

    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1);
    key(Qt::Key_0 + right % 3 + 1, QString::number(right % 3 + 1));  // a slip
    tick();
    EXPECT_EQ(sound_.count("WRONG"), 1);
    EXPECT_EQ(sumOf(&TTango::WrongCount), 1);
    EXPECT_TRUE(undo->isEnabled());

    snapshot(form_.get(), "before_undo");
    key(Qt::Key_Z, ctrlZ, Qt::ControlModifier);
    tick();
    snapshot(form_.get(), "after_undo");
    EXPECT_TRUE(form_->session()->flags().answerPending);
    EXPECT_EQ(text("sLabel_Q"), question);
    EXPECT_EQ(sumOf(&TTango::WrongCount), 0);
    EXPECT_EQ(sumOf(&TTango::AskedCount), 1);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(rightOption(kAnimals), right);  // the same options in the same places

    key(Qt::Key_0 + right, QString::number(right));
    tick();
    EXPECT_EQ(sound_.count("CORRECT"), 1);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();  // the menu item does the same
    EXPECT_TRUE(form_->session()->flags().answerPending);
    EXPECT_EQ(text("sLabel_Q"), question);
    EXPECT_EQ(sumOf(&TTango::AskedCount), 1);
    EXPECT_EQ(form_->session()->statusSnapshot().correctThisRun, 0);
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

// An Italian noun's meaning shows its gender label; the answer typed is the
// headword alone, and a split word (moto1, la moto) is typed without its digit.
TEST_F(StudyWindowTest, AnItalianNounShowsItsGenderAndIsTypedWithoutIt) {
    // IT's third field is the first meaning.
    const std::vector<Word> nouns = {{"mano", "", "n〔女・複 -i〕手"},
                                     {"casa", "", "n〔女〕家"},
                                     {"moto1", "", "n〔女・複同形〕バイク"},
                                     {"moto2", "", "n〔男〕運動"},
                                     {"gatto", "", "n〔男〕猫"}};
    addFile("IT", "伊語", nouns, 1, 5, 1);
    writeRecords("IT", nouns, 3);  // moto1: stage 3, due today
    open();
    key(Qt::Key_A, "a");
    tick();
    EXPECT_EQ(text("sLabel_Q").trimmed(), QStringLiteral("〔女・複同形〕バイク"));
    EXPECT_EQ(text("sLabel_Op1"), QStringLiteral("    m***"));
    snapshot(form_.get(), "italian_gender_question");
    typeText("moto");
    tick();
    snapshot(form_.get(), "italian_gender_answered");
    EXPECT_EQ(sound_.count("CORRECT"), 1);
    EXPECT_EQ(sound_.count("WRONG"), 0);
    EXPECT_EQ(text("sLabel_Op1").trimmed(), QStringLiteral("moto"));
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

TEST_F(StudyWindowTest, NothingToAskShowsTheForecastWindowAndItsReminderEntry) {
    // The reminder box is checked by default; the login entry is written only
    // when the tray program is in the program folder to be started.
    for (const bool trayPresent : {true, false}) {
        SCOPED_TRACE(trayPresent ? "Veltara_tray present" : "no Veltara_tray");
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const fs::path tray = program_ / "Veltara_tray";
        if (trayPresent) {
            std::ofstream(tray) << "#!/bin/sh\n";
            fs::permissions(tray, fs::perms::owner_all);
        } else {
            fs::remove(tray);
        }
        finished_ = false;
        addFile("TT", "動物", kAnimals, 1, 5, 1);
        // Every word in stage 2, next due in four days.
        writeRecords("TT", kAnimals, 0, stage2DueInFourDays);
        QString caption, next, reminderText;
        bool sawWindow = false;
        whenModal("NoWordForm", [&](QWidget* modal) {
            sawWindow = true;
            caption = modal->windowTitle();
            if (auto* l = modal->findChild<QLabel*>("sLabel_next")) next = l->text();
            if (auto* b = modal->findChild<QCheckBox*>("sCheckBox_popup")) reminderText = b->text();
            snapshot(modal, "no_questions");
            modal->findChild<QPushButton*>("sButton_end")->click();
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
        // What happens on this system: the reminder pops up at login.
        EXPECT_EQ(reminderText, QStringLiteral("出題可能な語が一定数に達したら、ログイン時にポップアップで知らせる"));
        EXPECT_TRUE(finished_) << "終了 ends the file and, with no other file, the program";
        QFile entry(config.path() + "/autostart/Veltara_tray.desktop");
        ASSERT_EQ(entry.open(QIODevice::ReadOnly), trayPresent);
        if (trayPresent) {
            const QString text = QString::fromUtf8(entry.readAll());
            EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") +
                                      QString::fromStdString(FolderText(program_)).chopped(1) +
                                      QStringLiteral("/Veltara_tray\"")))
                << text.toStdString();
        }
        EXPECT_EQ(dialogs_.shown, std::vector<std::string>{}) << "no error box either way";
        form_.reset();
    }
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
    EXPECT_EQ(sound_.count("NOTICE"), 1);
    EXPECT_EQ(sound_.count("BUTTON"), 1);  // the notice's "ＯＫ"; nothing else clicked yet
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
    whenModal("NoWordForm", [&](QWidget* modal) {
        sawWindow = true;
        auto* box = modal->findChild<QCheckBox*>("sCheckBox_popup");
        if (box->isChecked()) box->click();
        modal->findChild<QPushButton*>("sButton_end")->click();
    });
    open();
    for (int i = 0; i < 50 && !finished_; ++i) tick();
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(sawWindow);
    EXPECT_TRUE(QFile::exists(entryPath));
}

TEST_F(StudyWindowTest, StatusWindowOpensFromTheMenuTheSymbolAndAtTheEndOfTheFile) {
    addFile("TT", "動物", kAnimals, 1, 1, 0);
    open();
    ASSERT_TRUE(form_->menuAction("smStatus")->isEnabled());
    ASSERT_TRUE(form_->menuAction("smZurire")->isEnabled());
    std::vector<QString> seen;  // per opening: title, norm line, close caption
    auto closeNextStatus = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), QStringLiteral("StatusForm"));
            seen.push_back(modal->findChild<QLabel*>("sLabel_title")->text() + " | " +
                           modal->findChild<QLabel*>("sLabel_line5")->text() + " | " +
                           modal->findChild<QPushButton*>("sButton_close")->text());
            snapshot(modal, ("status_in_study_window_" + std::to_string(seen.size())).c_str());
            modal->findChild<QPushButton*>("sButton_close")->click();
        });
    };
    closeNextStatus();
    form_->menuAction("smStatus")->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], QStringLiteral("+++ 動物 +++ | ・学習問数（今回）：　0　問 | 閉じる"));

    QApplication::processEvents();  // the study window is active again
    key(Qt::Key_A, "a");
    tick();
    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1) << text("sLabel_Input").toStdString();
    key(Qt::Key_0 + right, QString::number(right));
    tick();
    // The "IIII" symbol runs the same command once the answer is judged.
    closeNextStatus();
    QLabel* symbol = form_->findChild<QLabel*>("sLabelFX_Status");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), symbol->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(symbol, &release);
    QApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], QStringLiteral("+++ 動物 +++ | ・学習問数（今回）：　1　問 | 閉じる"));

    // The norm of one question is done: with "show every time" the next key
    // ends the file through the status window, now captioned "終了".
    form_->session()->settings().ShowEveryTime = 1;
    closeNextStatus();
    key(Qt::Key_Return);
    for (int i = 0; i < 400 && !finished_; ++i) tick();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], QStringLiteral("+++ 動物 +++ | ・学習問数（今回）：　1　問 | 終了"));
    EXPECT_TRUE(finished_);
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
        // The user rows' "編集" goes to the spreadsheet editor, not a disabled button.
        EXPECT_TRUE(form_->filesWindows()->fileManagerHooks().editUserFile);
        EXPECT_TRUE(form_->filesWindows()->fileManagerHooks().spreadsheetInstalled);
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

// Every item of the information menu opens its window, with what the open
// file makes of it; the picture of the week opens the gallery.
TEST_F(StudyWindowTest, InformationMenuItemsAndThePictureOfTheWeekOpenTheirWindows) {
    addFile("TT", "動物", kAnimals, 1, 2, 0);
    open();
    const struct {
        const char* item;
        const char* window;
        QString shown;  // the title, or for the version window its version line
    } rows[] = {
        {"smKey", "InfoForm", QStringLiteral("＋＋ キー操作について ＋＋")},
        {"smTokushuRule", "InfoForm", QStringLiteral("＋＋ 記号付きの文字の入力規則 ＋＋")},
        {"smJukugoRule", "InfoForm", QStringLiteral("＋＋ 熟語版の入力規則 ＋＋")},
        {"smFAQ", "InfoForm", QStringLiteral("＋＋ FAQ ＋＋")},
        {"smWords", "InfoForm", QStringLiteral("＋＋ 収録語彙について ＋＋")},
        {"smVeltara", "AboutVeltaraForm", QString()},
        {"smVersion", "AboutForm", QStringLiteral("program version 8.01 / file version 2.01 / 動物")},
    };
    for (const auto& r : rows) {
        QAction* a = form_->menuAction(QLatin1String(r.item));
        ASSERT_NE(a, nullptr) << r.item;
        // The typing-rule items are hidden for a word file (a hidden action is
        // also disabled); shown, they open their pages like the others.
        if (!a->isVisible()) a->setVisible(true);
        EXPECT_TRUE(a->isEnabled()) << r.item;
        QString seen, shown, words;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            if (auto* l = modal->findChild<QLabel*>(QStringLiteral("sLabel_title"))) shown = l->text();
            if (auto* v = modal->findChild<QLabel*>(QStringLiteral("sLabel_version")))
                shown = v->text() + " / " + modal->findChild<QLabel*>(QStringLiteral("sLabel_version_file"))->text() +
                        " / " + modal->findChild<QLabel*>(QStringLiteral("sLabel_Title"))->text();
            if (auto* box = modal->findChild<QWidget*>(QStringLiteral("sRichEdit_TT")); box && box->isVisible())
                words = box->property("plainText").toString();
            snapshot(modal, (std::string("menu_") + r.item).c_str());
            modal->close();
        });
        const int buttons = sound_.count("BUTTON");
        a->trigger();
        EXPECT_EQ(seen, QLatin1String(r.window)) << r.item;
        EXPECT_EQ(shown, r.shown) << r.item;
        EXPECT_EQ(sound_.count("BUTTON"), buttons + 1) << r.item;
        if (std::string(r.item) == "smWords") {
            EXPECT_TRUE(words.contains(QStringLiteral("収録数：　%1 語").arg(kAnimals.size()))) << words.toStdString();
        }
    }

    // The version window takes the skin's colours for the product name.
    form_->menuAction(QStringLiteral("smHephaestus"))->trigger();
    QString productStyle;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            productStyle = modal->findChild<QLabel*>(QStringLiteral("sLabel_Product"))->styleSheet();
            snapshot(modal, "menu_smVersion_Hephaestus");
            modal->close();
        }
    });
    form_->menuAction(QStringLiteral("smVersion"))->trigger();
    EXPECT_TRUE(productStyle.contains(QStringLiteral("#c6c6c6"))) << productStyle.toStdString();

    form_->ShowWeeklyPicture(2);
    snapshot(form_.get(), "picture_of_the_week");
    QString gallery;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            gallery = modal->objectName();
            modal->close();
        }
    });
    const int buttons = sound_.count("BUTTON");
    auto* picture = form_->findChild<QLabel*>(QStringLiteral("Image_GWG"));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &click);
    EXPECT_EQ(gallery, QStringLiteral("OrsolanForm"));
    EXPECT_EQ(sound_.count("BUTTON"), buttons + 2) << "the click and the closing";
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

// The quick-response drill at the end of the norm, and the preferences window,
// opened from the study window over a real session.
class StudyWindowDrillTest : public StudyWindowTest {
protected:
    // The settings file of a learning file as the next start reads it.
    TUD savedSettings(const std::string& code) {
        TUD tud;
        SettingsContext ctx;
        ctx.code = code;
        ctx.releaseNumber = 801;
        ctx.today = kToday;
        LoadSettings(data_, tud, ctx, nullptr);
        return tud;
    }
    void answerRight() {
        tick();
        const int right = rightOption(kAnimals);
        ASSERT_GE(right, 1) << text("sLabel_Q").toStdString();
        key(Qt::Key_0 + right, QString::number(right));
        tick();
    }
    // Studies the five animals with a norm and the drill setting; the number
    // of words the drill offered, or -1 when it never opened.
    int drillAtNormEnd(int qrt, int norm) {
        addFile("TT", "動物", kAnimals, 1, norm, 0, [&](TUD& t) { t.QRT = qrt; });
        open();
        int offered = -1;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != form_->qrForm()) return;
            offered = form_->qrForm()->drill()->count();
            form_->qrForm()->close();
        });
        watch.start();
        key(Qt::Key_A, "a");
        for (int q = 0; q < norm; ++q) {
            answerRight();
            key(Qt::Key_Return);
        }
        for (int i = 0; i < 400 && !finished_; ++i) tick();
        EXPECT_TRUE(finished_);
        return offered;
    }
};

TEST_F(StudyWindowDrillTest, TheDrillFollowsTheNormWithItsSettingOnAndThreeWords) {
    EXPECT_EQ(drillAtNormEnd(1, 3), 3);
    // Closing the drill saved the settings (with the drill still wanted).
    EXPECT_EQ(savedSettings("TT").QRT, 1);
}

TEST_F(StudyWindowDrillTest, NoDrillWithTheSettingOff) { EXPECT_EQ(drillAtNormEnd(0, 3), -1); }

TEST_F(StudyWindowDrillTest, NoDrillAfterFewerThanThreeWords) { EXPECT_EQ(drillAtNormEnd(1, 2), -1); }

TEST_F(StudyWindowDrillTest, PreferencesReachTheSettingsFileAndTheStudyWindow) {
    addFile("TT", "動物", kAnimals, 1, 80, 0, [](TUD& t) { t.TopRightDisplay = 1; });
    open();
    key(Qt::Key_A, "a");
    answerRight();
    ASSERT_TRUE(form_->menuAction("smPreferences")->isEnabled());
    EXPECT_TRUE(form_->findChild<QWidget*>("sLabel_migiue")->isVisible());
    const QString normBefore = text("sLabel_Norm");

    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* p = QApplication::activeModalWidget();
        ASSERT_NE(p, nullptr);
        shown = p->windowTitle() == QStringLiteral(" Preferences");
        p->findChild<QSlider*>("sTrackBar_norm")->setValue(130);  // norm 120
        p->findChild<QSlider*>("sTrackBar_CaG")->setValue(900);    // CaG 100
        p->findChild<QRadioButton*>("sRadioButton_R_n")->setChecked(true);
        p->findChild<QCheckBox*>("sCheckBox_QRT")->setChecked(false);
        p->findChild<QRadioButton*>("sRadioButton_LV6")->setChecked(true);
        // Enter on any control acts as OK.
        QWidget* slider = p->findChild<QSlider*>("sTrackBar_Speed");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(slider, &enter);
    });
    form_->menuAction("smPreferences")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form_->preferencesForm()->isVisible(), false);

    // The study window follows at once: the picture is gone, the norm grew by 40.
    const TUD& now = form_->session()->settings();
    EXPECT_EQ(now.Norm, 120);
    EXPECT_FALSE(form_->findChild<QWidget*>("sLabel_migiue")->isVisible());
    EXPECT_NE(text("sLabel_Norm"), normBefore);
    EXPECT_EQ(text("sLabel_Norm").toStdString(), NormText(120, 119));
    EXPECT_EQ(sound_.count("BUTTON"), 1);  // the window's close

    // And the settings file has it, for the next start.
    const TUD saved = savedSettings("TT");
    EXPECT_EQ(saved.Norm, 120);
    EXPECT_EQ(saved.CaG, 100);
    EXPECT_EQ(saved.TopRightDisplay, 0);
    EXPECT_EQ(saved.QRT, 0);
    EXPECT_EQ(saved.LevelUpOnFirst, 6);
    EXPECT_EQ(saved.Speed, 700);
}

// The windows of the loop that are not built yet are reported as not shown,
// each where the loop asks for it, and none is passed off as shown.
TEST_F(StudyWindowTest, WindowsNotBuiltYetAreReportedWhereTheLoopAsksForThem) {
    struct Row {
        const char* what;
        int qrt, showEveryTime;
        QStringList expected;
        int statusWindows;  // the status window is built: it shows
        int drills;         // the drill is built: shown (and closed here), never reported
    };
    // (The file manager is built: TheFileManagerOpensAtTheStartAndFromTheMenu.)
    const Row rows[] = {
        {"nothing asked for", 0, 0, {}, 0, 0},
        {"status window every time", 0, 1, {}, 1, 0},
        {"drill after the norm (last file: no status)", 1, 1, {}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        finished_ = false;
        int drills = 0;
        QTimer closeDrill;
        QObject::connect(&closeDrill, &QTimer::timeout, [&] {
            if (!form_ || QApplication::activeModalWidget() != form_->qrForm()) return;
            ++drills;
            form_->qrForm()->close();
        });
        closeDrill.start(1);
        catalogue_.FileManager = "OFF";
        addFile("TT", "動物", kAnimals, 1, 3, 0, [&](TUD& t) {
            t.QRT = row.qrt;
            t.ShowEveryTime = row.showEveryTime;
        });
        open();
        key(Qt::Key_A, "a");
        for (int q = 0; q < 3; ++q) {
            if (q > 0) key(Qt::Key_Return);
            tick();
            key(Qt::Key_1, "1");
            tick();
        }
        int statusShown = 0;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("StatusForm")) return;
            ++statusShown;
            modal->findChild<QPushButton*>("sButton_close")->click();
        });
        key(Qt::Key_Return);  // the norm is used up
        for (int i = 0; i < 100 && !finished_; ++i) tick();
        EXPECT_TRUE(finished_);
        EXPECT_EQ(form_->windowsNotShown(), row.expected);
        EXPECT_EQ(statusShown, row.statusWindows);
        EXPECT_EQ(drills, row.drills);
        form_.reset();
    }
}

// The quit: the title screen comes after the farewell, and 333 ms later the
// menus go and the program ends.
TEST_F(StudyWindowTest, QuitShowsTheTitleAndEnds333MsLater) {
    addFile("TT", "動物", kAnimals, 1, 1, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_1, "1");
    tick();
    QWidget* title = form_->findChild<QWidget*>("sGroupBox_Title");
    EXPECT_FALSE(title->isVisible());
    key(Qt::Key_Return);  // the norm of one question is used up: the program quits
    EXPECT_TRUE(title->isVisible());
    QMenu* fileMenu = form_->findChild<QMenu*>("menuFile");
    ASSERT_TRUE(fileMenu);
    EXPECT_TRUE(fileMenu->menuAction()->isVisible()) << "the menus stay for 333 ms";
    tick(25);  // 325 ms
    EXPECT_FALSE(finished_);
    EXPECT_TRUE(fileMenu->menuAction()->isVisible());
    tick();  // 338 ms
    EXPECT_TRUE(finished_);
    EXPECT_FALSE(fileMenu->menuAction()->isVisible());
}

// "IIII" runs the status command and the weekly picture the photo window:
// they look clickable only when what they run is there.
TEST_F(StudyWindowTest, StatusMarkAndWeeklyPictureLookClickableOnlyWhenTheyWork) {
    addFile("TT", "動物", kAnimals, 1, 5, 0, [](TUD& t) { t.TopRightDisplay = 2; });
    open();
    auto* status = form_->findChild<QWidget*>("sLabelFX_Status");
    auto* picture = form_->findChild<QWidget*>("Image_GWG");
    ASSERT_TRUE(status && picture);
    EXPECT_NE(picture->cursor().shape(), Qt::PointingHandCursor);
    QAction* smStatus = form_->menuAction("smStatus");
    ASSERT_TRUE(smStatus->isEnabled());  // the status window is built
    EXPECT_EQ(status->cursor().shape(), Qt::PointingHandCursor);
    int ran = 0;
    QObject::connect(smStatus, &QAction::triggered, [&] { ++ran; });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), status->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    smStatus->setEnabled(false);
    EXPECT_NE(status->cursor().shape(), Qt::PointingHandCursor);
    QApplication::sendEvent(status, &release);
    EXPECT_EQ(ran, 0);  // a disabled command does not run
    smStatus->setEnabled(true);
    EXPECT_EQ(status->cursor().shape(), Qt::PointingHandCursor);
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->findChild<QPushButton*>("sButton_close")->click();
    });
    QApplication::sendEvent(status, &release);
    EXPECT_EQ(ran, 1);
}

// The mouse over "○" flashes its shadow; the text keeps its colour.
TEST_F(StudyWindowTest, ExclusionMarkFlashesItsShadowNotItsText) {
    addFile("TT", "動物", kAnimals, 1, 5, 0);
    open();
    auto* mark = form_->findChild<QLabel*>("sLabelFX_never");
    ASSERT_TRUE(mark);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(mark->graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color(), QColor(0xc0, 0xc0, 0xc0));
    const QString sheet = mark->styleSheet();
    const QColor text = mark->palette().color(QPalette::WindowText);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), mark->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(mark, &enter);
    EXPECT_EQ(shadow->color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(mark->styleSheet(), sheet);
    EXPECT_EQ(mark->palette().color(QPalette::WindowText), text);
}

// A skin change empties the pronunciations of the answer details.
TEST_F(StudyWindowTest, SkinChangeEmptiesThePronunciations) {
    std::vector<Word> words = kAnimals;
    for (Word& w : words) w.pronunciation = "ˈlaɪən";
    addFile("TT", "動物", words, 1, 5, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_1, "1");
    tick();
    auto* p1 = form_->findChild<PronunciationWidget*>("Image_Op1P");
    ASSERT_TRUE(p1);
    ASSERT_FALSE(p1->pronunciation().isEmpty());
    form_->menuAction("smZeus")->trigger();
    EXPECT_TRUE(p1->pronunciation().isEmpty());
}

// The related words under a category are sorted as the locale sorts text
// (capitals do not come first).
TEST_F(StudyWindowTest, RelatedWordsAreSortedAsTheLocaleSortsThem) {
    const std::vector<Word> words = {{"apple", "果物"},   {"Banana", "果物"},     {"cherry", "果物"},
                                     {"Durian", "果物"},  {"lion", "ライオン"},   {"zebra", "シマウマ"}};
    addFile("TT", "果物", words, 1, 5, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    const QString asked = text("sLabel_Q").trimmed();
    key(Qt::Key_Return);  // answer (wrong) to get to the panel
    tick();
    key(Qt::Key_Tab);
    auto* related = form_->findChild<QTreeWidget*>("TreeView_R");
    ASSERT_GE(related->topLevelItemCount(), 1);
    QTreeWidgetItem* root = related->topLevelItem(0);
    ASSERT_EQ(asked, QStringLiteral("果物")) << "new words come in their order: apple first";
    QTreeWidgetItem* synonyms = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QStringLiteral("同義")) synonyms = root->child(i);
    ASSERT_TRUE(synonyms);
    QStringList listed;
    for (int i = 0; i < synonyms->childCount(); ++i) listed << synonyms->child(i)->text(0).section(' ', 0, 0);
    ASSERT_EQ(listed.size(), 3);
    QStringList expected = listed;
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed, expected);
}

}  // namespace

namespace {

struct RecordingVoice : Voice {
    std::vector<std::string> spoken;
    VoiceSpec current;
    void speak(const std::string& t) override { spoken.push_back(t); }
    void stop() override {}
    void setVoice(const VoiceSpec& v) override { current = v; }
    VoiceSpec voice() const override { return current; }
};

struct RecordingCharacter : Character {
    bool loads = true;
    std::vector<std::string> events;  // animations, and "stop" for each stopAll
    void playAnimation(const std::string& n) override { events.push_back(n); }
    void say(const std::string&) override {}
    void appear() override {}
    void disappear() override {}
    bool load() override { return loads; }
    void stopAll() override { events.push_back("stop"); }
};

class StudyWindowSpeechTest : public StudyWindowTest {
protected:
    void SetUp() override {
        StudyWindowTest::SetUp();
        speech_.setComponentsPresent([](int) { return true; });
        services_.voice = &recVoice_;
        services_.character = &recCharacter_;
        services_.speech = &speech_;
    }
    RecordingVoice recVoice_;
    RecordingCharacter recCharacter_;
    SpeechService speech_{recVoice_, recCharacter_, sound_, dialogs_, random_};
};

// The greeting is not cut off: the first question's pose queues behind it.
TEST_F(StudyWindowSpeechTest, TheGreetingPlaysOutBeforeTheFirstQuestionsPose) {
    addFile("TT", "動物", kAnimals, 1, 5, 0, [](TUD& t) { t.SpeechMode = 2; });
    open();
    ASSERT_FALSE(recCharacter_.events.empty());
    EXPECT_EQ(recCharacter_.events.back(), "Greet");
    const size_t greet = recCharacter_.events.size() - 1;
    key(Qt::Key_A, "a");
    tick();
    const std::vector<std::string> after(recCharacter_.events.begin() + long(greet) + 1, recCharacter_.events.end());
    ASSERT_FALSE(after.empty()) << "the question shows a pose";
    EXPECT_EQ(std::count(after.begin(), after.end(), "stop"), 0) << "nothing stopped the greeting";
}

// A character that cannot start switches speech off, and the file's settings keep that.
TEST_F(StudyWindowSpeechTest, ACharacterThatFailsToStartSwitchesSpeechOffInTheSettingsFile) {
    recCharacter_.loads = false;
    addFile("TT", "動物", kAnimals, 1, 5, 0, [](TUD& t) { t.SpeechMode = 2; });
    open();
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.front(), std::string("error:") + kCharacterErrorMessage);
    TUD saved;
    SettingsContext ctx;
    ctx.code = "TT";
    ctx.releaseNumber = 801;
    ctx.today = kToday;
    ctx.random = &random_;
    LoadSettings(data_, saved, ctx, nullptr);
    EXPECT_EQ(saved.SpeechMode, 0);
}

// Choosing an entry of the related words speaks it 222 ms later.
TEST_F(StudyWindowSpeechTest, ARelatedWordIsSpoken222MsAfterItIsChosen) {
    addFile("TT", "動物", kAnimals, 1, 5, 0, [](TUD& t) { t.SpeechMode = 1; });
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_Return);
    tick();
    key(Qt::Key_Tab);
    auto* related = form_->findChild<QTreeWidget*>("TreeView_R");
    ASSERT_GE(related->topLevelItemCount(), 1);
    QTreeWidgetItem* root = related->topLevelItem(0);
    const QString entry = root->text(0);
    ASSERT_TRUE(entry.contains(QStringLiteral(" （ "))) << entry.toStdString();
    recVoice_.spoken.clear();
    related->setCurrentItem(root->child(0));
    related->setCurrentItem(root);  // the later choice wins
    tick(17);                        // 221 ms
    EXPECT_TRUE(recVoice_.spoken.empty());
    tick();
    EXPECT_EQ(recVoice_.spoken, std::vector<std::string>{entry.section(QStringLiteral("（ "), 0, 0).toStdString()});
    tick(40);
    EXPECT_EQ(recVoice_.spoken.size(), 1u);
}

// Ctrl speaks the word in its speech form, made once ("[take] on [a] job"
// keeps its second brackets for the form to see).
TEST_F(StudyWindowSpeechTest, AWordIsSpokenInItsSpeechFormMadeOnce) {
    const std::vector<Word> phrases = {{"[take] on [a] job", "仕事を引き受ける"},
                                       {"[put] [up] with", "我慢する"},
                                       {"[look] [after] it", "世話をする"}};
    addFile("TJ", "熟語", phrases, 1, 5, 0, [](TUD& t) { t.SpeechMode = 1; });
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_Return);
    tick();
    const std::string word = form_->session()->wordTable()[form_->session()->currentWord()].Word;
    recVoice_.spoken.clear();
    key(Qt::Key_Control);
    ASSERT_NE(SpeechForm(word, "TJ"), SpeechForm(SpeechForm(word, "TJ"), "TJ")) << "the fixture tells once from twice";
    ASSERT_EQ(recVoice_.spoken.size(), 1u);
    EXPECT_EQ(recVoice_.spoken[0], SpeechForm(word, "TJ"));
}

// Space after an answer opens the etymology chart of the word just asked; the
// learning panel's third tab shows its preview; the chart type chosen by
// clicking the goddess is written with the window places and read at the next start.
TEST_F(StudyWindowTest, SpaceOpensTheEtymologyChartOfTheWordAndItsChartTypeIsKept) {
    std::vector<std::string> lines{"\xEF\xBB\xBF" "9"};
    for (const Word& w : kAnimals) {
        std::vector<std::string> block(29);
        block[0] = "1";
        block[3] = w.meaning;
        block[7] = w.word;
        block[14] = "L";
        block[15] = w.word + "us";
        block[17] = "獣";
        lines.insert(lines.end(), block.begin(), block.end());
    }
    lines.push_back("root");
    for (const Word& w : kAnimals) lines.insert(lines.end(), {"1", "L", w.word + "us", "獣"});
    lines.insert(lines.end(), {"affix", "end"});
    std::string plain;
    for (const auto& l : lines) plain += l + "\r\n";
    std::ofstream(program_ / "resource" / "Etymology_enc.dat", std::ios::binary) << *EncodeText(plain);

    addFile("TT", "動物", kAnimals, 1, 2, 0);
    open();
    form_->restorePosition();
    auto* chart = form_->findChild<TEtymologyForm*>("EtymologyForm");
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->isVisible());
    key(Qt::Key_A, "a");
    tick();
    const int right = rightOption(kAnimals);
    ASSERT_GE(right, 1);
    const std::string asked = text(("sLabel_Op" + std::to_string(right)).c_str()).trimmed().toStdString();
    key(Qt::Key_0 + right, QString::number(right));
    tick();
    key(Qt::Key_Space, " ");
    ASSERT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->currentEntry(), chart->data().FindEntryByHeadword(asked));
    ASSERT_FALSE(chart->layout().labels.empty());
    EXPECT_EQ(chart->layout().labels[0].caption, asked);
    EXPECT_EQ(chart->originText(), "Latin");
    EXPECT_EQ(form_->windowsNotShown(), QStringList{});
    snapshot(chart, "etymology_from_space");

    // The preview: the chart's top-left corner on white, the Space hint beside it.
    // Space in the chart gives the study window the focus again; Tab twice
    // moves the panel to the etymology tab.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(chart->findChild<QWidget*>("sEdit_search"), &space);
    chart->hide();
    form_->activateWindow();
    QApplication::processEvents();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    auto* tabs = form_->findChild<QTabWidget*>("sPageControl1");
    ASSERT_EQ(tabs->currentIndex(), 2);
    for (int i = 0; i < 100; ++i) tick();
    auto* preview = form_->findChild<QLabel*>("Image_etym");
    EXPECT_TRUE(preview->isVisibleTo(form_.get()));
    EXPECT_TRUE(form_->findChild<QLabel*>("sLabel_space")->isVisibleTo(form_.get()));
    EXPECT_FALSE(form_->findChild<QLabel*>("sLabel_etym")->isVisibleTo(form_.get()));
    const QImage shown = preview->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white));
    int inked = 0;
    for (int y = 6; y < 40; ++y)
        for (int x = 8; x < 200; ++x) inked += shown.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 20) << "the word's title is in the preview";
    snapshot(form_.get(), "etymology_preview");

    // Chart type 3 (the default) becomes 4 with one click on the goddess.
    chart->Image_forAthenaClickClick();
    EXPECT_EQ(chart->chartType(), 4);
    key(Qt::Key_Return);  // the next question, then the norm's end saves the places
    tick();
    const int right2 = rightOption(kAnimals);
    ASSERT_GE(right2, 1);
    key(Qt::Key_0 + right2, QString::number(right2));
    tick();
    key(Qt::Key_Return);
    for (int i = 0; i < 400 && !finished_; ++i) tick();
    ASSERT_TRUE(finished_);
    const auto places = ReadTextLines(data_ / "setting" / "FormPosition.dat");
    ASSERT_EQ(places.size(), 6u);
    EXPECT_EQ(places[5], "4");
    form_.reset();

    open();
    form_->restorePosition();
    EXPECT_EQ(form_->findChild<TEtymologyForm*>("EtymologyForm")->chartType(), 4);
}

// Files that are not English word files show the note instead of a preview.
TEST_F(StudyWindowTest, TheEtymologyTabOfANonEnglishFileShowsTheNote) {
    addFile("IT", "伊語", kAnimals, 1, 2, 0);
    open();
    key(Qt::Key_A, "a");
    tick();
    key(Qt::Key_1, "1");  // right or wrong, the panel shows the word
    tick();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    auto* tabs = form_->findChild<QTabWidget*>("sPageControl1");
    ASSERT_EQ(tabs->currentIndex(), 2);
    for (int i = 0; i < 100; ++i) tick();
    EXPECT_FALSE(form_->findChild<QLabel*>("Image_etym")->isVisibleTo(form_.get()));
    EXPECT_TRUE(form_->findChild<QLabel*>("sLabel_etym")->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->findChild<QLabel*>("sLabel_etym")->text(),
              QStringLiteral("※英単語の学習ファイルのみ、ここに語源が表示されます"));
}

}  // namespace
