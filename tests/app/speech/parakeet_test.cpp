#include "app/speech/ParakeetCharacter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <functional>

#include "core/speech/character_behaviour.h"

namespace veltara {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "parakeet_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes.
    static QApplication& a = *new QApplication(argc, argv);
    return a;
}

// Counts the pixels the widget really painted (it is translucent elsewhere).
int inkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) ++n;
    return n;
}

QImage snapshot(ParakeetCharacter& bird) {
    QImage img(bird.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    bird.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Set VELTARA_SHOTS to a folder to keep the pictures for a look.
void keep(const QImage& img, const QString& name) {
    const QByteArray dir = qgetenv("VELTARA_SHOTS");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

TEST(Parakeet, PlaysEveryAnimationToItsEndAndRests) {
    app();
    ParakeetCharacter bird;
    ASSERT_TRUE(bird.load());
    bird.appear();
    const QImage rest = snapshot(bird);
    ASSERT_GT(inkedPixels(rest), 3000);
    keep(rest, "parakeet_rest");
    for (const auto& name : CharacterAnimationNames()) {
        SCOPED_TRACE(name);
        const QString qname = QString::fromStdString(name);
        ASSERT_TRUE(ParakeetCharacter::knowsAnimation(qname));
        bird.playAnimation(name);
        EXPECT_EQ(bird.currentAnimation(), qname);
        bird.advance(500);
        const QImage mid = snapshot(bird);
        keep(mid, "parakeet_" + qname);
        if (name != "Hide") {
            EXPECT_GT(inkedPixels(mid), 3000);
        }
        for (int i = 0; i < 200 && !bird.currentAnimation().isEmpty(); ++i) bird.advance(33);
        EXPECT_TRUE(bird.currentAnimation().isEmpty());
    }
    // After "Hide" the bird is gone until the next animation brings it back.
    EXPECT_EQ(inkedPixels(snapshot(bird)), 0);
    bird.playAnimation("Greet");
    bird.advance(400);
    EXPECT_GT(inkedPixels(snapshot(bird)), 3000);
}

TEST(Parakeet, PosesReallyDiffer) {
    app();
    ParakeetCharacter bird;
    bird.appear();
    bird.advance(300);
    const QImage rest = snapshot(bird);
    for (const char* name : {"Pleased", "Sad", "Surprised", "Think"}) {
        bird.stopAll();
        bird.advance(400);
        bird.playAnimation(name);
        bird.advance(600);
        EXPECT_NE(snapshot(bird), rest) << name;
    }
}

TEST(Parakeet, QueueStopAndBalloon) {
    app();
    ParakeetCharacter bird;
    bird.appear();
    bird.playAnimation("Think");
    bird.playAnimation("Sad");
    bird.playAnimation("NoSuchAnimation");
    EXPECT_EQ(bird.currentAnimation(), "Think");
    EXPECT_EQ(bird.queuedAnimations(), 1);
    bird.say("Good job today!");
    EXPECT_EQ(bird.balloonText(), "Good job today!");
    keep(snapshot(bird), "parakeet_balloon");
    bird.stopAll();
    EXPECT_TRUE(bird.currentAnimation().isEmpty());
    EXPECT_EQ(bird.queuedAnimations(), 0);
    EXPECT_TRUE(bird.balloonText().isEmpty());
    // The balloon goes by itself after a while.
    bird.say("OK.");
    for (int i = 0; i < 100; ++i) bird.advance(33);
    EXPECT_TRUE(bird.balloonText().isEmpty());
}

// Without a compositing manager the window's unpainted pixels would show as a
// black square: the window is cut to what it paints, and follows the frame.
TEST(Parakeet, WithoutACompositorTheWindowIsCutToThePaintedBirdAndBalloon) {
    app();
    // Two birds told the same: one blended by a compositor (its see-through
    // picture shows what is drawn), one cut to shape.
    ParakeetCharacter twin;
    twin.setComposited(true);
    ParakeetCharacter bird;
    bird.setComposited(false);
    EXPECT_TRUE(twin.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(bird.testAttribute(Qt::WA_TranslucentBackground));
    auto both = [&](const std::function<void(ParakeetCharacter&)>& f) {
        f(twin);
        f(bird);
    };
    // Every firmly drawn pixel is part of the shape.
    auto covered = [&] {
        const QImage img = snapshot(twin);
        const QRegion shape = bird.mask();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) >= 200 && !shape.contains(QPoint(x, y))) return false;
        return true;
    };
    auto area = [](const QRegion& r) {
        int n = 0;
        for (const QRect& rect : r) n += rect.width() * rect.height();
        return n;
    };
    const int full = ParakeetCharacter::kWidth * ParakeetCharacter::kHeight;
    const QPoint inBalloon(ParakeetCharacter::kWidth / 2, 70);

    both([](ParakeetCharacter& b) { b.appear(); b.advance(33); });
    EXPECT_TRUE(twin.mask().isEmpty());
    const QRegion resting = bird.mask();
    EXPECT_TRUE(covered());
    EXPECT_GT(area(resting), 3000);
    EXPECT_LT(area(resting), full / 2) << "the square around the bird is not part of the window";
    EXPECT_FALSE(resting.contains(QPoint(2, 2)));
    EXPECT_FALSE(resting.contains(inBalloon)) << "no balloon yet";
    // What the shaped window shows inside its shape is the bird itself.
    const QPoint belly(ParakeetCharacter::kWidth / 2, ParakeetCharacter::kHeight - 52);
    ASSERT_TRUE(resting.contains(belly));
    // (A masked widget renders from its shape's top left corner.)
    EXPECT_EQ(snapshot(bird).pixel(belly - resting.boundingRect().topLeft()), snapshot(twin).pixel(belly));
    EXPECT_EQ(qAlpha(snapshot(twin).pixel(belly)), 255);

    both([](ParakeetCharacter& b) { b.say("Good job today!"); });
    EXPECT_TRUE(covered());
    EXPECT_TRUE(bird.mask().contains(inBalloon)) << "the balloon is part of the shape";
    EXPECT_GT(area(bird.mask()), area(resting));

    both([](ParakeetCharacter& b) { b.stopAll(); });
    EXPECT_FALSE(bird.mask().contains(inBalloon));

    // Flapping wings move the outline with them.
    both([](ParakeetCharacter& b) { b.playAnimation("GetAttentionContinued"); b.advance(160); });
    EXPECT_TRUE(covered());
    EXPECT_NE(bird.mask(), resting);

    // Hidden away, nothing of the window is left but one pixel (an empty
    // shape would lift the mask and bring the whole square back).
    both([](ParakeetCharacter& b) {
        b.stopAll();
        b.playAnimation("Hide");
        for (int i = 0; i < 60 && !b.currentAnimation().isEmpty(); ++i) b.advance(33);
    });
    EXPECT_LE(area(bird.mask()), 1);
    EXPECT_FALSE(bird.mask().isEmpty());
}

TEST(Parakeet, MovesAndParksBelowEveryScreen) {
    app();
    ParakeetCharacter bird;
    bird.appear();
    bird.moveTo(630, 90);
    EXPECT_EQ(bird.pos(), QPoint(630, 90));
    bird.moveTo(630, 2000);
    EXPECT_GE(bird.y(), 2000);
    for (const QScreen* s : QGuiApplication::screens())
        EXPECT_FALSE(s->virtualGeometry().intersects(bird.frameGeometry()));
    EXPECT_FALSE(bird.isVisible());
    EXPECT_TRUE(bird.parked());
    // Parked, it still plays (and could speak) off screen.
    bird.playAnimation("Greet");
    bird.advance(100);
    EXPECT_EQ(bird.currentAnimation(), "Greet");
    bird.moveTo(640, 100);
    EXPECT_TRUE(bird.isVisible());
    EXPECT_EQ(bird.pos(), QPoint(640, 100));
    // A hidden bird stays hidden when it is moved back.
    bird.disappear();
    bird.moveTo(630, 2000);
    bird.moveTo(630, 90);
    EXPECT_FALSE(bird.isVisible());
}

// Always on top, the bird must not hide a message box's text or take the
// keyboard from the study window.
TEST(Parakeet, StepsAsideWhileAModalWindowIsOpenAndNeverTakesTheFocus) {
    app();
    ParakeetCharacter bird;
    EXPECT_TRUE(bird.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(bird.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(bird.testAttribute(Qt::WA_ShowWithoutActivating));
    bird.appear();
    bird.moveTo(630, 90);
    {
        QDialog box;
        box.setModal(true);
        box.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &box);
        bird.keepBelowModalWindows();
        EXPECT_FALSE(bird.isVisible());
        EXPECT_TRUE(bird.asideForModal());
        bird.playAnimation("Greet");  // it still plays while aside
        bird.keepBelowModalWindows();
        EXPECT_FALSE(bird.isVisible());
        box.hide();
    }
    bird.keepBelowModalWindows();
    EXPECT_TRUE(bird.isVisible());
    EXPECT_EQ(bird.pos(), QPoint(630, 90));
    // Hidden on purpose while aside: it stays hidden after the box.
    QDialog box;
    box.setModal(true);
    box.show();
    bird.keepBelowModalWindows();
    bird.disappear();
    box.hide();
    bird.keepBelowModalWindows();
    EXPECT_FALSE(bird.isVisible());
}

}  // namespace
}  // namespace veltara

#include "core/platform/random.h"
#include "app/speech/SpeechComponents.h"
#include "core/store/settings.h"

namespace veltara {
namespace {

class NoDialogs : public Dialogs {
public:
    void information(const std::string&) override {}
    void error(const std::string&) override {}
    bool confirm(const std::string&) override { return true; }
};

TEST(SpeechComponents, TheWholeChainGreetsSpeaksAndSaysGoodbye) {
    app();
    NoDialogs dialogs;
    SeededRandom random(3);
    TUD tud;
    tud.CharacterLeft = 100;
    tud.CharacterTop = 100;
    SpeechComponents speech(VELTARA_PROGRAM_DIR, dialogs, random, [&] { return SoundSettingsOf(tud); });
    SpeechService& s = speech.speech();
    s.setSettings(&tud);
    s.setCurrentFile("IT");
    s.showCharacter();
    EXPECT_EQ(s.state(), SpeechService::State::Shown);
    EXPECT_TRUE(speech.character().isVisible());
    EXPECT_EQ(speech.character().currentAnimation(), "Greet");
    EXPECT_EQ(speech.voice().voice().language, 1040);
    s.speakWord("arrivederci");
    EXPECT_EQ(speech.character().balloonText(), "arrivederci");
    EXPECT_GT(speech.voice().lastDurationMs(), 300);
    // The balloon lasts at least as long as the voice.
    speech.character().advance(speech.voice().lastDurationMs());
    EXPECT_EQ(speech.character().balloonText(), "arrivederci");
    const FarewellPlan plan = s.beginFarewell(12);
    EXPECT_TRUE(plan.phrase == "Ciao!" || plan.phrase == "Arrivederci!");
    s.farewellGesture();
    s.unloadCharacter();
    EXPECT_FALSE(speech.character().isVisible());
}

}  // namespace
}  // namespace veltara
