// The information windows on their own: every help topic, the notes with a
// footnote and a diagram, the version window, and the weekly gallery against a
// local web server. With VELTARA_TEST_SHOTS set, pictures of them go there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "../../core/local_http_server.h"
#include "app/help/AboutForm.h"
#include "app/help/AboutVeltaraForm.h"
#include "app/help/InfoForm.h"
#include "app/help/OrsolanForm.h"
#include "core/info/about_notes.h"
#include "core/info/help_texts.h"
#include "core/info/weekly_gallery.h"
#include "../app_test_util.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/util/text_file.h"

using namespace veltara;
using namespace veltara::app;
namespace fs = std::filesystem;

namespace {

// The shared application from the app test utilities.
QApplication& app() { return veltara::testing::TestApplication(); }

using veltara::testing::RecordingSound;

// Keeps every message text without prefixes and answers every question with yes.
struct RecordingDialogs : Dialogs {
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back(t); }
    bool confirm(const std::string& t) override {
        shown.push_back(t);
        return true;
    }
};

// Saves a PNG into the folder named by VELTARA_TEST_SHOTS, if it is set; the folder name is read
// in the local 8-bit encoding.
void snapshot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELTARA_TEST_SHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Sends only the key press. Pending events are then processed, so that closing and sounds have
// happened before the caller checks.
void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
}

// Sends a left-button release at (5, 5), with no buttons still held. The forms here close on a
// release, so no press is needed.
void release(QWidget* w) {
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

class InfoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    RecordingSound sound_;
    RecordingDialogs dialogs_;
};

// Each topic must show its title and its own read-only box without wrapping, at (24, 56). The
// window must be the box plus (56, 136): a 500×400 box gives a 556×536 window.
TEST_F(InfoWindowsTest, EveryTopicShowsItsTitleAndText) {
    const struct {
        const char* key;
        const char* box;
        std::string text;
    } rows[] = {
        {"Operation", "sRichEdit_Operation", OperationHelpText()},
        {"TokushuTyping", "sRichEdit_TokushuTyping", TokushuTypingHelpText()},
        {"JukugoTyping", "sRichEdit_JukugoTyping", JukugoTypingHelpText()},
        {"FAQ", "sRichEdit_FAQ", FaqHelpText()},
    };
    TInfoForm form(nullptr, &sound_);
    for (const auto& r : rows) {
        form.setTopic(QLatin1String(r.key));
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.titleLabel()->text().toStdString(), HelpTopicForKey(r.key)->title);
        QTextEdit* box = form.shownTextBox();
        ASSERT_NE(box, nullptr) << r.key;
        EXPECT_EQ(box->objectName(), QLatin1String(r.box));
        EXPECT_EQ(box->toPlainText().toStdString(), r.text);
        EXPECT_EQ(box->pos(), QPoint(24, 56));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->lineWrapMode(), QTextEdit::NoWrap);
        // Panel = box + (48, 128), frame = panel + 8, window = frame.
        EXPECT_EQ(form.size(), box->size() + QSize(56, 136)) << r.key;
        auto* ok = form.findChild<QPushButton*>(QStringLiteral("sButton_OK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
        // bottomRight() is inclusive, so adding 1 gives the far edge. Adding the 24 px margin must
        // then equal the panel, which is the box plus (48, 128).
        EXPECT_EQ(ok->geometry().bottomRight() + QPoint(1, 1) + QPoint(24, 24),
                  QPoint(box->width() + 48, box->height() + 128));
        snapshot(&form, QStringLiteral("help_%1").arg(QLatin1String(r.key)));
        form.hide();
    }
}

// Picks the words page by file code: DJ shares TJ's page, and a user file such as U3 gets none.
// The pair of counts passed in fills the numbers the page text is checked for.
TEST_F(InfoWindowsTest, WordsPageByTheKindOfTheOpenFile) {
    TInfoForm form(nullptr, &sound_);
    const struct {
        const char* code;
        const char* box;  // empty: no page
    } rows[] = {{"TT", "sRichEdit_TT"}, {"DJ", "sRichEdit_TJ"}, {"TJ", "sRichEdit_TJ"}, {"DT", "sRichEdit_DT"},
                {"IT", "sRichEdit_IT"}, {"U3", ""}};
    for (const auto& r : rows) {
        form.setTopic(QStringLiteral("Words"), r.code, {3000, 3377});
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.titleLabel()->text(), QStringLiteral("＋＋ 収録語彙について ＋＋"));
        // Every kind uses the size of the TT page.
        EXPECT_EQ(form.size(), QSize(745 + 56, 561 + 136)) << r.code;
        QTextEdit* box = form.shownTextBox();
        if (!*r.box) {
            EXPECT_EQ(box, nullptr) << "a user file has no page";
        } else {
            ASSERT_NE(box, nullptr) << r.code;
            EXPECT_EQ(box->objectName(), QLatin1String(r.box));
            EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("収録数：　3000 ")));
            EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("377 語")));
            if (std::string(r.code) == "TT") snapshot(&form, QStringLiteral("help_Words_TT"));
        }
        form.hide();
    }
}

// The OK button, Escape, and a release over the title or over the text each hide the window with
// exactly one BUTTON sound. The same form is reused and the recorded sounds are cleared before
// each way.
TEST_F(InfoWindowsTest, OkEscapeAndClicksCloseWithOneButtonSound) {
    TInfoForm form(nullptr, &sound_);
    using Close = std::function<void(TInfoForm&)>;
    const std::pair<const char*, Close> ways[] = {
        {"OK", [](TInfoForm& f) { f.findChild<QPushButton*>(QStringLiteral("sButton_OK"))->click(); }},
        {"Escape", [](TInfoForm& f) { pressKey(&f, Qt::Key_Escape); }},
        {"title", [](TInfoForm& f) { release(f.titleLabel()); }},
        {"text", [](TInfoForm& f) { release(f.shownTextBox()->viewport()); }},
    };
    for (const auto& [name, close] : ways) {
        sound_.played.clear();
        form.setTopic(QStringLiteral("FAQ"));
        form.show();
        QApplication::processEvents();
        close(form);
        EXPECT_FALSE(form.isVisible()) << name;
        EXPECT_EQ(sound_.count("BUTTON"), 1) << name;
    }
}

TEST_F(InfoWindowsTest, NotesShowFootnotesAndDiagramsUnderTheMouse) {
    TAboutVeltaraForm form(nullptr, &sound_);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(846, 658));
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" Veltara について"));
    // Footnote buttons are stacked 24 px apart from y = 24, so button 12 sits at y = 288. Hovering
    // button n shows the footnote at index n − 1.
    for (int n = 1; n <= 12; ++n) {
        QPushButton* b = form.footnoteButton(n);
        EXPECT_EQ(b->pos(), QPoint(703, 24 + 24 * (n - 1)));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        EXPECT_TRUE(form.footnoteLabel()->isVisible());
        EXPECT_EQ(form.footnoteLabel()->text().toStdString(), Footnotes()[size_t(n - 1)].text());
    }
    EXPECT_EQ(form.footnoteButton(12)->text(), QStringLiteral("※１２"));
    snapshot(&form, QStringLiteral("notes_footnote12"));
    // Hovering a diagram button hides the footnote and shows only that one diagram, which has a
    // picture and an accessible name.
    for (int n = 1; n <= 3; ++n) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form.diagramButton(n), &enter);
        EXPECT_FALSE(form.footnoteLabel()->isVisible());
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(form.diagram(k)->isVisible(), k == n);
        EXPECT_FALSE(form.diagram(n)->pixmap().isNull());
        EXPECT_FALSE(form.diagram(n)->accessibleName().isEmpty());
    }
    EXPECT_EQ(form.diagramButton(1)->pos(), QPoint(704, 320));
    snapshot(&form, QStringLiteral("notes_diagram3"));
    form.showDiagram(1);
    snapshot(&form, QStringLiteral("notes_diagram1"));
    pressKey(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    // Hovering plays no sound, so the one BUTTON sound comes from Return.
    EXPECT_EQ(sound_.count("BUTTON"), 1);
}

QStringList g_opened;
// Records each address handed to the opener and reports success.
bool recordOpen(const QString& a) {
    g_opened << a;
    return true;
}

TEST_F(InfoWindowsTest, VersionWindowTextsColoursAndLinks) {
    const QString font = QStringLiteral(VELTARA_SOURCE_DIR "/data/resource/fonts/GoudyBookletter1911.otf");
    TAboutForm form(nullptr, &sound_, font);
    EXPECT_EQ(form.size(), QSize(317, 413));
    // The program and file numbers are shown with two decimals, without a trailing zero: 801 gives
    // "8.01", 201 gives "2.01" and 150 gives "1.5". A user file, flagged true, shows no file
    // version. The product label's colour follows the skin name.
    const struct {
        TAboutForm::FileFacts facts;
        const char* program;
        const char* file;
        const char* colour;
    } rows[] = {
        {{"英単語 3000", 801, 201, false, "Athena"}, "program version 8.01", "file version 2.01", "#a0a0a0"},
        {{"英熟語 1000", 801, 150, false, "Hephaestus"}, "program version 8.01", "file version 1.5", "#c6c6c6"},
        {{"自分の単語", 150, 0, true, "Eos"}, "program version 1.5", "", "#c6c6c6"},
    };
    for (const auto& r : rows) {
        form.setFacts(r.facts);
        form.setLinks(QStringLiteral("https://example.org/veltara/index.html"), QStringLiteral("help@example.org"));
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("sLabel_Title"))->text().toStdString(), r.facts.title);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("sLabel_version"))->text(), QLatin1String(r.program));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("sLabel_version_file"))->text(), QLatin1String(r.file));
        EXPECT_TRUE(form.productLabel()->styleSheet().contains(QLatin1String(r.colour))) << r.facts.skin;
        snapshot(&form, QStringLiteral("version_%1").arg(QString::fromStdString(r.facts.skin)));
        form.hide();
    }
    EXPECT_EQ(form.productLabel()->font().families().value(0), QStringLiteral("Goudy Bookletter 1911"));
    // Addresses from the two links reach the recording opener. It is set back to nullptr at the
    // end, so no later test records into g_opened.
    InfoDialog::setUrlOpener(&recordOpen);
    g_opened.clear();
    emit form.findChild<QLabel*>(QStringLiteral("sWebLabel_Website"))
        ->linkActivated(QStringLiteral("https://example.org/veltara/index.html"));
    emit form.findChild<QLabel*>(QStringLiteral("sWebLabel_Email"))->linkActivated(QStringLiteral("mailto:help@example.org"));
    EXPECT_EQ(g_opened, (QStringList{QStringLiteral("https://example.org/veltara/index.html"),
                                     QStringLiteral("mailto:help@example.org")}));
    // Only addresses for a browser or mail program are handed on.
    EXPECT_FALSE(InfoDialog::openAddress(QStringLiteral("/usr/bin/xterm")));
    EXPECT_FALSE(InfoDialog::openAddress(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(g_opened.size(), 2);
    InfoDialog::setUrlOpener(nullptr);
}

// Runs the event loop until the gallery's fetch has ended.
bool waitForPicture(TOrsolanForm& form) {
    QEventLoop loop;
    bool shown = false;
    QObject::connect(&form, &TOrsolanForm::pictureFinished, &loop, [&](bool s) {
        shown = s;
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(30000);
    loop.exec();
    return shown;
}

class GalleryTest : public InfoWindowsTest {
protected:
    // Each process gets its own site folder, holding only picture 02, so parallel runs do not
    // share files; TearDown removes it.
    void SetUp() override {
        InfoWindowsTest::SetUp();
        site_ = fs::temp_directory_path() / ("veltara_gallery_" + std::to_string(::getpid()));
        fs::remove_all(site_);
        fs::create_directories(site_ / "Images/Veltara/GG");
        fs::copy_file(fs::path(VELTARA_SOURCE_DIR) / "data/site/Images/Veltara/GG/02.jpg",
                      site_ / "Images/Veltara/GG/02.jpg");
    }
    void TearDown() override { fs::remove_all(site_); }
    fs::path site_;
};

TEST_F(GalleryTest, ShowsThePictureWithItsCaptionAndDoesNotReloadIt) {
    test_support::LocalServer server(site_);
    ASSERT_GT(server.port(), 0) << "python3 http.server did not start";
    TOrsolanForm form(nullptr, &sound_, &dialogs_);
    form.setServerAddress(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    form.setCreditsAddress(QStringLiteral("http://127.0.0.1/credits.html"));
    form.setWeek(GalleryWeekNumber(Date{2027, 1, 8}));
    // With no rest, the caption starts sliding as soon as the picture is in.
    form.fallTimer().setInterval(0);  // the caption's 4 s rest, shortened for the test
    form.show();
    QApplication::processEvents();
    const GalleryEntry entry = GalleryEntryOf(2);
    EXPECT_EQ(form.pictureAddress(), QStringLiteral("http://127.0.0.1:%1/Images/Veltara/GG/02.jpg").arg(server.port()));
    EXPECT_EQ(form.size(), QSize(entry.width, entry.height));
    EXPECT_EQ(form.creditLabel()->text(), QStringLiteral("　　　　　　　読み込み中"));
    EXPECT_EQ(form.captionBar()->geometry(), QRect(16, entry.height - 32, entry.width - 32, 26));
    snapshot(&form, QStringLiteral("gallery_loading"));
    // ASSERT, because every check after it needs the loaded picture.
    ASSERT_TRUE(waitForPicture(form));
    EXPECT_EQ(form.fetchCount(), 1);
    EXPECT_TRUE(form.pageLoaded());
    EXPECT_EQ(form.pictureView()->pixmap().size(), QSize(entry.width, entry.height));
    EXPECT_EQ(form.placeLabel()->text().toStdString(), entry.place);
    EXPECT_TRUE(form.creditLabel()->text().contains(QLatin1String(kGalleryCredit)));
    EXPECT_TRUE(dialogs_.shown.empty());
    // The slide has begun: one pixel per 30 ms down to below 610.
    QApplication::processEvents();
    QPropertyAnimation* slide = form.captionSlide();
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(slide->endValue().toPoint().y(), kCaptionGoneTop + 1);
    // Distance times the step: with kCaptionGoneTop at 610 and a caption top of 448, that is 163
    // steps of kCaptionStepMs.
    EXPECT_EQ(slide->duration(), (kCaptionGoneTop + 1 - (entry.height - 32)) * kCaptionStepMs);
    // Paused and moved to the start for the picture, then to the end to show the caption is below
    // the limit.
    slide->pause();
    slide->setCurrentTime(0);
    snapshot(&form, QStringLiteral("gallery_caption"));
    slide->setCurrentTime(slide->duration());
    EXPECT_GT(form.captionBar()->y(), kCaptionGoneTop);
    pressKey(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(sound_.count("BUTTON"), 1);

    // A second opening shows the same picture at once, without fetching it again,
    // with the caption back at its place and sliding off again.
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.fetchCount(), 1);
    EXPECT_EQ(form.captionBar()->y(), entry.height - 32);
    EXPECT_EQ(form.placeLabel()->text().toStdString(), entry.place);
    QApplication::processEvents();
    EXPECT_EQ(form.captionSlide()->state(), QAbstractAnimation::Running);
    pressKey(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(sound_.count("BUTTON"), 2);
}

// Week 3 has no picture in the site folder, and port 1 has no server. Each case must show the one
// connection message and close. Each opening fetches once, so two openings give a count of 2.
TEST_F(GalleryTest, WithoutAConnectionItSaysSoAndCloses) {
    test_support::LocalServer server(site_);
    ASSERT_GT(server.port(), 0);
    TOrsolanForm form(nullptr, &sound_, &dialogs_);
    // The server is there but has no picture for this week; then no server at all.
    const QString addresses[] = {QStringLiteral("http://127.0.0.1:%1").arg(server.port()),
                                 QStringLiteral("http://127.0.0.1:1")};
    for (const QString& address : addresses) {
        dialogs_.shown.clear();
        form.setServerAddress(address);
        form.setWeek(3);
        form.show();
        QApplication::processEvents();
        EXPECT_FALSE(waitForPicture(form)) << address.toStdString();
        EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"インターネット接続に問題があります"}));
        // Timer_abort closes the window 99 ms later.
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
        if (form.isVisible()) loop.exec();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.pageLoaded());
        EXPECT_EQ(form.placeLabel()->text(), QString());
    }
    EXPECT_EQ(form.fetchCount(), 2);
}

}  // namespace
