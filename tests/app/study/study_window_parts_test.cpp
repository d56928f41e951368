// The study window's own small parts: the key translation and the clickable
// labels its texts and pictures are made of.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "../app_test_util.h"
#include "app/study/ClickableLabel.h"
#include "app/study/StudyKeys.h"

using namespace veltara;
using namespace veltara::app;

namespace {

// Each row is a synthetic key press whose key, modifiers, native scan code and text go through
// TranslateStudyKey, and the row holds every field of the StudyKey expected from it.
TEST(StudyKeyTranslation, KeysBecomeTheLoopsKeys) {
    struct Row {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;  // X11 key code; 10..12 are the main row's 1..3
        const char* text;
        StudyKeyKind kind;
        const char* keyText;
        int optionKey;
        bool shift, ctrl, alt;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Row rows[] = {
        {"Return", Qt::Key_Return, none, 36, "\r", StudyKeyKind::Enter, "", 0, false, false, false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, "\r", StudyKeyKind::Enter, "", 0, false, false, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 23, "", StudyKeyKind::Tab, "", 0, true, false, false},
        {"Space", Qt::Key_Space, none, 65, " ", StudyKeyKind::Space, " ", 0, false, false, false},
        {"Delete", Qt::Key_Delete, none, 119, "\x7f", StudyKeyKind::Delete, "", 0, false, false, false},
        {"Zenkaku/Hankaku", Qt::Key_Zenkaku_Hankaku, none, 49, "", StudyKeyKind::HankakuZenkaku, "", 0, false, false,
         false},
        {"Super", Qt::Key_Super_L, none, 133, "", StudyKeyKind::Meta, "", 0, false, false, false},
        // Qt leaves a modifier key's own modifier out of its press.
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 37, "", StudyKeyKind::Control, "", 0, false, false, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 36, "\r", StudyKeyKind::Enter, "", 0, false, true, false},
        {"F5", Qt::Key_F5, none, 71, "", StudyKeyKind::Other, "", 0, false, false, false},
        {"a", Qt::Key_A, none, 38, "a", StudyKeyKind::Text, "a", 0, false, false, false},
        {"Shift+a", Qt::Key_A, Qt::ShiftModifier, 38, "A", StudyKeyKind::Text, "A", 0, true, false, false},
        {"Ctrl+a (no printable text)", Qt::Key_A, Qt::ControlModifier, 38, "\x01", StudyKeyKind::Other, "", 0, false,
         true, false},
        {"Alt+x", Qt::Key_X, Qt::AltModifier, 53, "x", StudyKeyKind::Text, "x", 0, false, false, true},
        {"main-row 1", Qt::Key_1, none, 10, "1", StudyKeyKind::Text, "1", 1, false, false, false},
        // Shift+1 prints "!" here; the key is still option 1 by its place.
        {"Shift+1 as !", Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", StudyKeyKind::Text, "!", 1, true, false, false},
        {"Shift+2 as \"", Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, "\"", StudyKeyKind::Text, "\"", 2, true, false,
         false},
        {"keypad 3", Qt::Key_3, Qt::KeypadModifier, 89, "3", StudyKeyKind::Text, "3", 3, false, false, false},
        // A keypad key that happens to share the main row's code is no option.
        {"keypad code 11", Qt::Key_PageDown, Qt::KeypadModifier, 11, "", StudyKeyKind::PageDown, "", 0, false, false,
         false},
        {"main-row 4", Qt::Key_4, none, 13, "4", StudyKeyKind::Text, "4", 0, false, false, false},
    };
    // The native virtual key and native modifiers are passed as 0, so the translation can only see
    // the Qt key, the modifiers, the scan code and the text.
    for (const Row& r : rows) {
        const QKeyEvent e(QEvent::KeyPress, r.key, r.modifiers, r.scanCode, 0, 0, QString::fromUtf8(r.text));
        const StudyKey k = TranslateStudyKey(&e);
        EXPECT_EQ(k.kind, r.kind) << r.what;
        // keyText is empty for every kind but Text and Space, even when the event carries text
        // such as "\r" or "\x7f".
        EXPECT_EQ(k.text, r.keyText) << r.what;
        // optionKey comes from where the key sits, not from what it prints. Main-row codes 10 to
        // 12 and the keypad 3 give 1 to 3. Main-row 4 (code 13) gives 0, and so does a keypad key
        // with code 11.
        EXPECT_EQ(k.optionKey, r.optionKey) << r.what;
        EXPECT_EQ(k.shift, r.shift) << r.what;
        EXPECT_EQ(k.ctrl, r.ctrl) << r.what;
        EXPECT_EQ(k.alt, r.alt) << r.what;
    }
}

// Counts the mouse releases that reach it (those its child lets through).
class ReleaseCountingFrame : public QFrame {
public:
    // Reset by the test before each pass; it counts only the releases that the child did not
    // accept.
    int releases = 0;

protected:
    // Accepting stops the release here, so the counted frame is the last widget the event can
    // reach.
    void mouseReleaseEvent(QMouseEvent* e) override {
        ++releases;
        e->accept();
    }
};

// Builds a left-button release at local point (2, 2) with its matching global point. The button
// state is NoButton because no button is still held after the release.
QMouseEvent Release(QWidget* w) {
    return QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
}

// The same release is sent with the panel enabled and then disabled. A disabled parent also
// disables its children, yet the label must still emit exactly one click and accept the event so
// that it never reaches the panel.
TEST(ClickableLabel, AReleaseIsOneClickThatGoesNoFurtherEvenInADisabledPanel) {
    veltara::testing::TestApplication();
    ReleaseCountingFrame panel;
    // The panel owns the label and deletes it along with itself.
    auto* label = new ClickableLabel(QStringLiteral("○"), &panel);
    int clicks = 0;
    QObject::connect(label, &ClickableLabel::clicked, [&] { ++clicks; });
    for (bool enabled : {true, false}) {
        panel.setEnabled(enabled);
        // Both counters start at zero on each pass, so every pass is checked on its own.
        clicks = 0;
        panel.releases = 0;
        QMouseEvent release = Release(label);
        QApplication::sendEvent(label, &release);
        EXPECT_EQ(clicks, 1) << "enabled " << enabled;
        EXPECT_EQ(panel.releases, 0) << "enabled " << enabled;
    }
    // A plain label lets the release through to its panel.
    panel.setEnabled(true);
    panel.releases = 0;
    // A plain QLabel leaves the release unaccepted, so Qt passes it on to the parent. This is the
    // contrast that shows the ClickableLabel is the one stopping it.
    auto* plain = new QLabel(QStringLiteral("×"), &panel);
    QMouseEvent release = Release(plain);
    QApplication::sendEvent(plain, &release);
    EXPECT_EQ(panel.releases, 1);
}

TEST(ClickableLabel, ReportsTheMouseComingMovingAndLeaving) {
    veltara::testing::TestApplication();
    ClickableLabel label;
    label.resize(100, 50);
    // Mouse tracking lets a move with no button held reach the label as a mouse-move event.
    label.setMouseTracking(true);
    std::vector<std::string> seen;
    QObject::connect(&label, &ClickableLabel::entered, [&] { seen.push_back("entered"); });
    QObject::connect(&label, &ClickableLabel::left, [&] { seen.push_back("left"); });
    QObject::connect(&label, &ClickableLabel::mouseMoved,
                     [&](const QPoint& p) { seen.push_back("moved " + std::to_string(p.x()) + "," + std::to_string(p.y())); });
    QObject::connect(&label, &ClickableLabel::clicked, [&] { seen.push_back("clicked"); });
    // The constructor takes the local, scene and global positions; all three are the same here
    // because the label has no window of its own.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    // (74, 49) lies inside the 100 × 50 label (49 is its bottom row), and the point is reported
    // back unchanged in mouseMoved.
    QMouseEvent move(QEvent::MouseMove, QPointF(74, 49), QPointF(74, 49), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    // No release is sent, so "clicked" must not appear, and the three signals must come in the
    // order the events were sent.
    EXPECT_EQ(seen, (std::vector<std::string>{"entered", "moved 74,49", "left"}));
}

}  // namespace
