// The study window's message boxes as the learner sees them: the program's
// title, Japanese standard buttons, and Japanese sentences kept on their lines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "app/platform/ApplicationSetup.h"
#include "app/platform/QtDialogs.h"

using namespace veltara::app;

namespace {

// Makes the QApplication once and never deletes it, or returns the one already running. The argc
// and argv are static because QApplication keeps references to them for its whole life. The
// offscreen platform is chosen only when QT_QPA_PLATFORM is unset, so a caller's choice still
// wins.
QApplication& theApp() {
    static int argc = 1;
    static char name[] = "message_boxes_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// What Look saw in the box. The three sizes stay 0 when the box has no label by that object name.
struct SeenBox {
    QString title;
    QStringList buttons;
    int labelWidth = 0;
    int labelHeight = 0;
    int lineHeight = 0;
};

// Runs `show` (which opens a modal box), looks at the box and presses `press`.
SeenBox Look(const std::function<void()>& show, QMessageBox::StandardButton press) {
    // show() blocks in the box's own modal event loop, so poll runs from a timer inside that loop.
    // Capturing seen and poll by reference holds because Look does not return until the box is
    // closed.
    SeenBox seen;
    // Before the box is up there is no active modal widget, so poll queues itself again with a
    // zero-delay timer until one appears.
    std::function<void()> poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(0, poll);
            return;
        }
        seen.title = box->windowTitle();
        // Japanese buttons carry their key in brackets: "はい(&Y)" reads "はい(Y)".
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        // Sorting makes the check independent of the order the style lays the buttons out in, so
        // the rows list them sorted: "いいえ" before "はい", "OK" before "キャンセル".
        seen.buttons.sort();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelWidth = label->width();
            seen.labelHeight = label->height();
            seen.lineHeight = label->fontMetrics().height();
        }
        // Clicking the chosen button closes the box, which ends show() and lets Look return what
        // it saw.
        box->button(press)->click();
    };
    QTimer::singleShot(0, poll);
    show();
    return seen;
}

class MessageBoxes : public ::testing::Test {
protected:
    // The font is saved before SetUpApplication, which may change the application font, and
    // TearDown puts it back so each test starts from the same font.
    void SetUp() override {
        theApp();
        font_ = QApplication::font();
        ASSERT_TRUE(SetUpApplication(theApp())) << "qt6-translations-l10n is part of the install script";
    }
    void TearDown() override { QApplication::setFont(font_); }
    QFont font_;
    QtDialogs dialogs_;
};

TEST_F(MessageBoxes, EachKindHasTheProgramsTitleAndJapaneseButtons) {
    struct Row {
        const char* kind;
        std::function<bool(QtDialogs&)> show;
        QMessageBox::StandardButton press;
        QStringList buttons;
        bool answer;
    };
    const Row rows[] = {
        {"Esc box, Yes", [](QtDialogs& d) { return d.askYesNo("Veltara を終了しますか？"); }, QMessageBox::Yes,
         {QStringLiteral("いいえ"), QStringLiteral("はい")}, true},
        {"Esc box, No", [](QtDialogs& d) { return d.askYesNo("Veltara を終了しますか？"); }, QMessageBox::No,
         {QStringLiteral("いいえ"), QStringLiteral("はい")}, false},
        {"reset confirmation", [](QtDialogs& d) { return d.confirm("本当によろしいですか？"); }, QMessageBox::Cancel,
         {QStringLiteral("OK"), QStringLiteral("キャンセル")}, false},
        {"information", [](QtDialogs& d) { d.information("すでに起動しています"); return true; }, QMessageBox::Ok,
         {QStringLiteral("OK")}, true},
    };
    for (const Row& row : rows) {
        // answer starts as the opposite of the expected value, so a dialog call that never assigns
        // it fails the check.
        bool answer = !row.answer;
        const SeenBox seen = Look([&] { answer = row.show(dialogs_); }, row.press);
        EXPECT_EQ(seen.title, QStringLiteral("Veltara")) << row.kind;
        EXPECT_EQ(seen.buttons, row.buttons) << row.kind;
        EXPECT_EQ(answer, row.answer) << row.kind;
    }
}

TEST_F(MessageBoxes, JapaneseSentencesKeepTheirLines) {
    struct Row {
        std::string text;
        int lines;
    };
    const Row rows[] = {
        {"答えを入力するか、キーボードの１・２・３を押して解答してください。", 1},
        // Lines that fit the (offscreen, 800 pixels wide) screen but not half of it.
        {"発音機能に必要な部品が見つかりません。\r\n\r\n端末で次のコマンドを実行して、音声合成エンジンと"
         "各国語の音声を入れてください。\r\n\r\nsudo apt-get install x",
         5},
    };
    for (const Row& row : rows) {
        const SeenBox seen = Look([&] { dialogs_.information(row.text); }, QMessageBox::Ok);
        // Each line is measured in the font Qt gives QMessageBox. A line is wrapped when the label
        // is narrower than that line, and blank lines measure 0.
        const QFontMetrics fm(QApplication::font("QMessageBox"));
        for (const QString& line : QString::fromStdString(row.text).split(QStringLiteral("\r\n")))
            EXPECT_GE(seen.labelWidth, fm.horizontalAdvance(line)) << line.toStdString();
        // A label lower than one more line than expected shows that nothing wrapped. For example,
        // the second row is 3 sentences plus 2 blank lines, 5 lines in all; with a line height of
        // 20 the label must be under 120 pixels.
        EXPECT_LT(seen.labelHeight, (row.lines + 1) * seen.lineHeight) << row.lines << " lines";
    }
}

}  // namespace
